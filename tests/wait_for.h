#pragma once

#include <QTest>

// Waits, handling events, until the condition holds or `seconds` have
// passed; whether it holds in the end.
template <typename Condition>
bool waitFor(Condition condition, int seconds)
{
    return QTest::qWaitFor(condition, seconds * 1000);
}
