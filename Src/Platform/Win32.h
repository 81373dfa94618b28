// The one header a module includes for the system interface.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shlobj.h>
#include <tapi.h>
#else
#include "Api/Types.h"
#include "Api/Kernel.h"
#include "Api/User.h"
#include "Api/Gdi.h"
#include "Api/CommCtrl.h"
#include "Api/Com.h"
#include "Api/Shell.h"
#include "Api/MMSystem.h"
#include "Api/Registry.h"
#include "Api/Tapi.h"
#endif
