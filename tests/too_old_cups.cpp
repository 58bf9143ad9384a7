// A libcups.so.2 from before the functions the program calls.
extern "C" int cupsVersionThatServesNothing()
{
    return 0;
}
