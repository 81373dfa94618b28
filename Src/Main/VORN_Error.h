// Error reporting: the one message box every module shows when an operation fails.
#pragma once

// Shows "Vornbar Error" with the message, the system's text for the thread's last error when
// useLastError is nonzero, and the caller's source line and path.
void Error_Report(int line, const char* file, int useLastError, const char* message);

// Trace output. Writes nothing; returns the length of the format string.
int Debug_Print(const char* format, ...);
