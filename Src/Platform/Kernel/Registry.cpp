// The registry, read only: the two performance statistics keys of HKEY_DYN_DATA. Reading
// "KERNEL\CPUUsage" under StartStat starts measuring the processor; under StatData it gives the
// use in percent since the last read, as a 4-byte binary value. Every other key is absent.
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "../Api/Kernel.h"
#include "../Api/Registry.h"
#include "../Host/Host.h"

namespace vorn::kernel {

namespace {

enum class StatisticsKey { Start, Data };

constexpr std::uintptr_t kFirstKey = 0x100;

// The keys this process has open, by handle, as Windows keeps them per process.
struct OpenKeys {
    std::map<HKEY, StatisticsKey> keys;
    std::uintptr_t next = kFirstKey;
};

// Never destroyed: the program's exit handlers close their keys after static objects are gone.
OpenKeys& openKeys() {
    static auto* table = new OpenKeys();
    return *table;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<StatisticsKey> keyNamed(HKEY root, LPCSTR subKey) {
    if (root != HKEY_DYN_DATA || subKey == nullptr) return std::nullopt;
    if (!vorn::host::current().statistics().publishesDynamicData()) return std::nullopt;
    if (equalsIgnoreCase(subKey, "PerfStats\\StartStat")) return StatisticsKey::Start;
    if (equalsIgnoreCase(subKey, "PerfStats\\StatData")) return StatisticsKey::Data;
    return std::nullopt;
}

// The value's reading: the processor's use, after starting the measurement under StartStat.
std::optional<DWORD> readUsage(StatisticsKey key) {
    vorn::host::SystemStatistics& statistics = vorn::host::current().statistics();
    if (key == StatisticsKey::Start) {
        statistics.startProcessorMeasure();
        return 0;
    }
    std::optional<int> usage = statistics.processorUsage();
    if (!usage) return std::nullopt;
    return static_cast<DWORD>(*usage);
}

}  // namespace

}  // namespace vorn::kernel

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                          PHKEY phkResult) {
    (void)ulOptions;
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    if ((samDesired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0) {
        return ERROR_ACCESS_DENIED;  // nothing here may be written
    }
    std::optional<vorn::kernel::StatisticsKey> key = vorn::kernel::keyNamed(hKey, lpSubKey);
    if (!key) {
        return ERROR_FILE_NOT_FOUND;
    }
    vorn::kernel::OpenKeys& table = vorn::kernel::openKeys();
    HKEY handle = reinterpret_cast<HKEY>(table.next++);
    table.keys[handle] = *key;
    *phkResult = handle;
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData) {
    auto& keys = vorn::kernel::openKeys().keys;
    auto it = keys.find(hKey);
    if (it == keys.end()) {
        return ERROR_INVALID_HANDLE;
    }
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (lpValueName == nullptr ||
        !vorn::kernel::equalsIgnoreCase(lpValueName, "KERNEL\\CPUUsage")) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (lpType != nullptr) {
        *lpType = REG_BINARY;
    }
    if (lpData == nullptr) {
        if (lpcbData != nullptr) *lpcbData = sizeof(DWORD);
        return ERROR_SUCCESS;  // only the size was asked for; nothing is read
    }
    if (*lpcbData < sizeof(DWORD)) {
        *lpcbData = sizeof(DWORD);
        return ERROR_MORE_DATA;
    }
    std::optional<DWORD> usage = vorn::kernel::readUsage(it->second);
    if (!usage) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::memcpy(lpData, &*usage, sizeof(DWORD));
    *lpcbData = sizeof(DWORD);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey) {
    return vorn::kernel::openKeys().keys.erase(hKey) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
