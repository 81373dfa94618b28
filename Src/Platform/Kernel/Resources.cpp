// FindResourceA, LoadResource, LockResource and SizeofResource over the registered table. An
// HRSRC is the address of the table entry; the resource data is never moved or freed, so
// LoadResource simply hands out its address.
#include "Resources.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "../Api/Kernel.h"

namespace vorn::kernel {

namespace {

using Key = std::pair<WORD, WORD>;

// Allocated once and never freed, so it still answers while static objects are being destroyed. A
// map's nodes do not move when others are added, which keeps an HRSRC valid as the table grows.
std::map<Key, ResourceEntry>& table() {
    static auto* entries = new std::map<Key, ResourceEntry>();
    return *entries;
}

// An ordinal given as MAKEINTRESOURCE or as the string "#123".
bool ordinalOf(LPCSTR name, WORD& out) {
    auto value = reinterpret_cast<ULONG_PTR>(name);
    // A value up to 0xFFFF is an ordinal and not an address, so it must be caught before name is
    // read as a string; 0 is refused.
    if (value >> 16 == 0) {
        out = static_cast<WORD>(value);
        return value != 0;
    }
    if (name[0] != '#' || name[1] == '\0') return false;
    char* end = nullptr;
    unsigned long number = std::strtoul(name + 1, &end, 10);
    // "#123" gives 123; "#12a" stops at the letter and "#70000" does not fit a WORD, so both are
    // refused.
    if (*end != '\0' || number == 0 || number > 0xFFFF) return false;
    out = static_cast<WORD>(number);
    return true;
}

// Looks for the handle among the entries' addresses before anything is read through it, so a value
// that is no entry's address gives null. The search is linear.
const ResourceEntry* entryOf(HRSRC info) {
    for (const auto& [key, entry] : table()) {
        if (reinterpret_cast<const void*>(&entry) == reinterpret_cast<const void*>(info)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

void registerResources(const ResourceEntry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The entry is copied, but its data pointer still refers to the caller's bytes.
        table()[Key{entries[i].type, entries[i].id}] = entries[i];
    }
}

void clearResourcesForTests() {
    table().clear();
}

const ResourceEntry* findResourceEntry(WORD type, WORD id) {
    auto it = table().find(Key{type, id});
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace vorn::kernel

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
    WORD typeId = 0;
    WORD id = 0;
    // A null name is reported as a missing type too, while a valid type without entries ends below
    // as a missing name.
    if (type == nullptr || name == nullptr || !vorn::kernel::ordinalOf(type, typeId)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!vorn::kernel::ordinalOf(name, id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const vorn::kernel::ResourceEntry* entry = vorn::kernel::findResourceEntry(typeId, id);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<vorn::kernel::ResourceEntry*>(entry));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC info) {
    const vorn::kernel::ResourceEntry* entry = vorn::kernel::entryOf(info);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<BYTE*>(entry->data);
}

LPVOID WINAPI LockResource(HGLOBAL data) {
    // The handle from LoadResource is already the address of the bytes, and null stays null.
    return data;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC info) {
    const vorn::kernel::ResourceEntry* entry = vorn::kernel::entryOf(info);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return entry->size;
}
