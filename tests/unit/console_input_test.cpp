#include "apps/txclient-headless/console_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/linux/unique_fd.h"

namespace tx {
namespace {

// The password line is read off standard input alone: the commands piped after it stay for the
// console.
TEST(ReadOneLine, TakesOneLineAndLeavesTheRestUnread) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    UniqueFd reader(ends[0]);
    {
        UniqueFd writer(ends[1]);
        const std::string input = "secret\r\nstatus\nlogout";
        ASSERT_EQ(write(writer.get(), input.data(), input.size()),
                  static_cast<ssize_t>(input.size()));
    }
    EXPECT_EQ(ReadOneLine(reader.get()), "secret");
    EXPECT_EQ(ReadOneLine(reader.get()), "status");
    EXPECT_EQ(ReadOneLine(reader.get()), "logout");
    EXPECT_EQ(ReadOneLine(reader.get()), std::nullopt);
}

TEST(ReadOneLine, AnEmptyLineIsALine) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    UniqueFd reader(ends[0]);
    {
        UniqueFd writer(ends[1]);
        ASSERT_EQ(write(writer.get(), "\n", 1), 1);
    }
    EXPECT_EQ(ReadOneLine(reader.get()), "");
    EXPECT_EQ(ReadOneLine(reader.get()), std::nullopt);
}

}  // namespace
}  // namespace tx
