#include "platform/system/win32.h"

#include <shellapi.h>

namespace platform::win32 {

void shellOpen(HWND owner, const wchar_t* path)
{
    // No verb: the shell takes the file's or folder's default action. The path is handed over
    // as it stands, never through a command line.
    ShellExecuteW(owner, nullptr, path, nullptr, nullptr, SW_RESTORE);
}

} // namespace platform::win32
