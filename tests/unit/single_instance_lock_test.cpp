#include "platform/single_instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <utility>

#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class SingleInstanceLockTest : public testing::Test {
  protected:
    test::TempFolder folder_;
    std::string path_ = folder_ / "txclient.lock";
};

// flock locks belong to the open file, so a second open in the same process is refused as a
// second process would be.
TEST_F(SingleInstanceLockTest, ASecondAcquireIsRefusedUntilTheFirstLockIsGone) {
    {
        auto first = SingleInstanceLock::acquire(path_);
        ASSERT_TRUE(first) << first.message();

        auto second = SingleInstanceLock::acquire(path_);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().code, SingleInstanceLock::kAlreadyHeld);
        EXPECT_NE(second.message().find(path_), std::string::npos) << second.message();
    }
    auto third = SingleInstanceLock::acquire(path_);
    EXPECT_TRUE(third) << third.message();
}

TEST_F(SingleInstanceLockTest, CreatesTheLockFileForItsOwnerOnly) {
    auto lock = SingleInstanceLock::acquire(path_);
    ASSERT_TRUE(lock) << lock.message();
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SingleInstanceLockTest, TheLockMovesWithItsOwner) {
    std::optional<SingleInstanceLock> kept;
    {
        auto lock = SingleInstanceLock::acquire(path_);
        ASSERT_TRUE(lock) << lock.message();
        SingleInstanceLock moved = std::move(lock).value();
        kept.emplace(std::move(moved));
    }
    EXPECT_FALSE(SingleInstanceLock::acquire(path_));

    // Assigning over a lock releases the one it held.
    auto other = SingleInstanceLock::acquire(folder_ / "other.lock");
    ASSERT_TRUE(other) << other.message();
    *kept = std::move(other).value();
    EXPECT_TRUE(SingleInstanceLock::acquire(path_));
    EXPECT_FALSE(SingleInstanceLock::acquire(folder_ / "other.lock"));
}

TEST_F(SingleInstanceLockTest, AMissingFolderIsAnErrorOtherThanAlreadyHeld) {
    auto lock = SingleInstanceLock::acquire(folder_ / "missing/txclient.lock");
    ASSERT_FALSE(lock);
    EXPECT_NE(lock.error().code, SingleInstanceLock::kAlreadyHeld);
    EXPECT_NE(lock.message().find("No such file or directory"), std::string::npos)
        << lock.message();
}

}  // namespace
}  // namespace tx
