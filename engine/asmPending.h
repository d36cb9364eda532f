// Operations of engine modules that are not built yet, with neutral stand-ins in
// asmPending.cpp. A module that lands moves its declarations to its own header, its
// definitions to its own unit, and deletes the stand-ins here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Modules that have landed, for the units that still include this header.
#include "asmCPU.h"
#include "asmCode.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmModel.h"
#include "asmOut.h"
#include "asmPIE.h"
#include "asmProc.h"
#include "asmReg.h"
#include "asmSec.h"
#include "asmSeg.h"
