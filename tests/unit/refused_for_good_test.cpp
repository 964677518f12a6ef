#include "queue/refused_for_good.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(RefusedForGood, OnlyStatusesAboutTheRequestItself) {
    for (const int status : {400, 410, 411, 413, 414, 415, 422, 431}) {
        EXPECT_TRUE(RefusedForGood(status)) << status;
    }
    for (const int status :
         {0, 200, 301, 401, 403, 404, 405, 407, 408, 409, 425, 429, 500, 502, 503, 504, -1}) {
        EXPECT_FALSE(RefusedForGood(status)) << status;
    }
}

}  // namespace
}  // namespace tx
