#pragma once
#include "app/shared/AppFonts.h"
