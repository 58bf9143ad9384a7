#pragma once

// Why a print did not happen, as the pupil is told it. The texts are the
// same on every platform (print_messages.cpp); each platform reports the
// cause its service gives in these terms.
enum class PrintProblem {
    None,                 // printed: the job went to the printer
    NoService,            // the print service is not running
    NoPrintLibrary,       // the library through which the service is asked is missing or broken
    NotAnswering,         // the service took the connection but stopped answering
    NoPrinter,            // no printer is set up at all
    NoDefaultPrinter,     // printers exist, none is the default
    NamedPrinterMissing,  // the printer named for this user does not exist
    Stopped,              // the printer is stopped or paused
    Refusing,             // the printer's queue refuses new jobs
    Offline,              // the printer is offline or cannot be reached
    PaperOut,
    PrinterError,         // a jam, no toner, an open door and the like
    DiskFull,             // the print data could not be written for lack of space
    NotSent,              // the data did not reach the printer
    JobRefused,           // the service refused the job it was handed
    JobCancelled,         // the job was cancelled at the service or the printer before it printed
    JobAborted,           // the service gave the job up: the printer's driver or connection failed
};
