// The core links Qt Core only.
#include <QtWidgets/QWidget>
