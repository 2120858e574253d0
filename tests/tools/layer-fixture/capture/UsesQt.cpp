#include "platform/ui/Alert.h"
#include "platform/ui/qt/QtPalette.h"
