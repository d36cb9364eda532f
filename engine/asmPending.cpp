#include "asmPending.h"
