// The toolkit's line edit takes input methods and paste itself.
#include "ui/platform/name_field.h"

void LendPlatformField(QInputDialog*) {}
