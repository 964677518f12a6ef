#include "foundation/crc32.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

// A bit-at-a-time CRC-32 (ISO-HDLC) to check the library result against.
uint32_t ReferenceCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    return bytes;
}

class Crc32Test : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

    fs::path write(const std::string& name, const std::string& bytes) {
        return folder_.write(name, bytes);
    }

    test::TempFolder folder_;
};

TEST_F(Crc32Test, ChecksumOfKnownContents) {
    struct Case {
        std::string contents;
        uint32_t value;
        std::string text;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926, "0xcbf43926"},
        {"", 0, "0x00000000"},
        {"x31", 0x001685F0, "0x001685f0"},  // always eight digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        const fs::path path = write("file.bin", c.contents);
        const auto crc = CCrc32Static::FileCrc32(path);
        ASSERT_TRUE(crc.isOk()) << crc.message();
        EXPECT_EQ(*crc, c.value);
        EXPECT_EQ(CCrc32Static::FileCrc32Text(path), c.text);
    }
}

TEST_F(Crc32Test, FilesAroundAndBeyondOneBlock) {
    for (const size_t size : {4095u, 4096u, 4097u, 3u * 4096u + 17u, 100000u}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        const auto crc = CCrc32Static::FileCrc32(write("block.bin", bytes));
        ASSERT_TRUE(crc.isOk()) << crc.message();
        EXPECT_EQ(*crc, ReferenceCrc32(bytes));
    }
}

TEST_F(Crc32Test, MissingFileCountsAsEmpty) {
    const fs::path missing = fs::path(folder_ / "missing.jpg");
    const auto crc = CCrc32Static::FileCrc32(missing);
    ASSERT_TRUE(crc.isOk());
    EXPECT_EQ(*crc, 0u);
    EXPECT_EQ(CCrc32Static::FileCrc32Text(missing), "0x00000000");
}

TEST_F(Crc32Test, ReadErrorGivesTheErrorForm) {
    // A folder opens for reading but cannot be read.
    const auto crc = CCrc32Static::FileCrc32(folder_.path());
    ASSERT_FALSE(crc.isOk());
    EXPECT_EQ(crc.error().code, EISDIR);
    EXPECT_EQ(CCrc32Static::FileCrc32Text(folder_.path()), "Error: [0x00000015]");
}

}  // namespace
}  // namespace tx
