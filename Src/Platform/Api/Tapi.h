// TAPI32: assisted telephony, a call that the user's own dialer places. A program binds
// tapiRequestMakeCallA through LoadLibraryA("TAPI32.DLL") and GetProcAddress, so that it starts
// on a machine without the library.
#pragma once

#include "Types.h"

// The answers of tapiRequestMakeCallA: 0 when the request was taken, else one of these.
#define TAPIERR_CONNECTED 0L
#define TAPIERR_DROPPED (-1L)
#define TAPIERR_NOREQUESTRECIPIENT (-2L)
#define TAPIERR_REQUESTQUEUEFULL (-3L)
#define TAPIERR_INVALDESTADDRESS (-4L)
#define TAPIERR_INVALWINDOWHANDLE (-5L)
#define TAPIERR_INVALDEVICECLASS (-6L)
#define TAPIERR_INVALDEVICEID (-7L)
#define TAPIERR_DEVICECLASSUNAVAIL (-8L)
#define TAPIERR_DEVICEIDUNAVAIL (-9L)
#define TAPIERR_DEVICEINUSE (-10L)
#define TAPIERR_DESTBUSY (-11L)
#define TAPIERR_DESTNOANSWER (-12L)
#define TAPIERR_DESTUNAVAIL (-13L)
#define TAPIERR_UNKNOWNWINHANDLE (-14L)
#define TAPIERR_UNKNOWNREQUESTID (-15L)
#define TAPIERR_REQUESTFAILED (-16L)
#define TAPIERR_REQUESTCANCELLED (-17L)
#define TAPIERR_INVALPOINTER (-18L)

// The longest texts a request takes, the terminating zero included.
#define TAPIMAXDESTADDRESSSIZE 80L
#define TAPIMAXAPPNAMESIZE 40L
#define TAPIMAXCALLEDPARTYSIZE 40L
#define TAPIMAXCOMMENTSIZE 80L

LONG WINAPI tapiRequestMakeCallA(LPCSTR lpszDestAddress, LPCSTR lpszAppName, LPCSTR lpszCalledParty,
                                 LPCSTR lpszComment);
