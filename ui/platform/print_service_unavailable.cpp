// A page in the browser reaches no print service of ours.
#include "ui/platform/print_service.h"

DefaultPrinter FindDefaultPrinter()
{
    return {QString(), QStringLiteral("このページからは印刷できません。")};
}

QString JobRefusal()
{
    return {};
}
