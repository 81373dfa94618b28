// An XSETTINGS property built byte by byte, in either byte order, for the tests of its reader:
// settings added one by one, or raw bytes to spoil it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::test {

class XSettingsBytes {
public:
    explicit XSettingsBytes(bool msbFirst = false, std::uint32_t serial = 7) : msbFirst_(msbFirst) {
        bytes_ = {static_cast<unsigned char>(msbFirst ? 1 : 0), 0, 0, 0};
        number(serial, 4);
        countAt_ = bytes_.size();
        number(0, 4);
    }

    XSettingsBytes& integer(const std::string& name, std::int32_t value) {
        head(0, name);
        number(static_cast<std::uint32_t>(value), 4);
        return counted();
    }
    XSettingsBytes& string(const std::string& name, const std::string& value) {
        head(1, name);
        number(static_cast<std::uint32_t>(value.size()), 4);
        padded(value);
        return counted();
    }
    XSettingsBytes& color(const std::string& name, std::uint16_t red, std::uint16_t green,
                          std::uint16_t blue, std::uint16_t alpha) {
        head(2, name);
        for (std::uint16_t channel : {red, green, blue, alpha}) number(channel, 2);
        return counted();
    }
    // Says there are this many settings, whatever follows.
    XSettingsBytes& claim(std::uint32_t count) {
        for (std::size_t i = 0; i < 4; ++i) {
            std::size_t shift = 8 * (msbFirst_ ? 3 - i : i);
            bytes_[countAt_ + i] = static_cast<unsigned char>((count >> shift) & 0xFF);
        }
        return *this;
    }
    void number(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            int shift = 8 * (msbFirst_ ? width - 1 - i : i);
            bytes_.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
        }
    }

    std::vector<unsigned char>& bytes() { return bytes_; }

private:
    void head(unsigned char type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        number(static_cast<std::uint32_t>(name.size()), 2);
        padded(name);
        number(1, 4);  // the serial of its last change
    }
    void padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    XSettingsBytes& counted() { return claim(++count_); }

    bool msbFirst_;
    std::vector<unsigned char> bytes_;
    std::size_t countAt_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace vorn::test
