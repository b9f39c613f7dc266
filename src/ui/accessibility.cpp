#include "ui/accessibility.h"

namespace solvano::ui {

void nameFieldsByTheirLabels() {}

} // namespace solvano::ui
