#include "platform/ui/qt/QtPalette.h"
#include "platform/ui/Alert.h"
