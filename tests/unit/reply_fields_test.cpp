#include "protocol/reply_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

TEST(FindFieldTest, ReadsValuesByTheValueEndRule) {
    struct Case {
        const char* reply;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"statuscode=1&reason=0", "statuscode", "1"},
        {"statuscode=1&reason=0", "reason", "0"},
        {"statuscode=1\r\nreason=0", "statuscode", "1"},
        {"statuscode=1\nreason=0", "statuscode", "1"},
        {"a=1\r\nb=2\r\n", "b", "2"},
        {"statuscode=1", "statuscode", "1"},
        {"statuscode=", "statuscode", ""},
        // The first "&" in the rest decides, even after a line end.
        {"statuscode=1\r\nreason=0&x=1", "statuscode", "1\r\nreason=0"},
        // A carriage return beats a line feed that comes first.
        {"v=a\nb\rc", "v", "a\nb"},
        {"servertime=1700000000&debug=1", "servertime", "1700000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindField(c.reply, c.name), c.expected) << c.reply << " / " << c.name;
    }
}

TEST(FindFieldTest, FirstWholeFieldWins) {
    EXPECT_EQ(FindField("a=1&a=2", "a"), "1");
    // Whole names only: "token" is not read from "refresh_token".
    EXPECT_EQ(FindField("refresh_token=R&token=T", "token"), "T");
    EXPECT_EQ(FindField("refresh_token=R\r\ntoken=T", "token"), "T");
    EXPECT_EQ(FindField("refresh_token=R", "token"), "");
    EXPECT_EQ(FindField("xstatuscode=1", "statuscode"), "");
}

TEST(FindFieldTest, MissingFieldIsEmptyAndAbsent) {
    EXPECT_EQ(FindField("statuscode=1", "reason"), "");
    EXPECT_EQ(FindField("", "statuscode"), "");
    EXPECT_EQ(FindField("statuscode", "statuscode"), "");
    EXPECT_FALSE(LookUpField("statuscode=1", "reason").has_value());
    EXPECT_EQ(LookUpField("reason=&statuscode=1", "reason"), std::optional<std::string>(""));
}

TEST(ParseFieldsTest, BuildsTheFieldMap) {
    EXPECT_EQ(ParseFields("a=1&&b=&c"), (ReplyFieldMap{{"a", "1"}, {"b", ""}, {"c", ""}}));
    EXPECT_EQ(ParseFields("  a=1&a=2\r\n"), (ReplyFieldMap{{"a", "2"}}));
    EXPECT_EQ(ParseFields("=x&k=v=w"), (ReplyFieldMap{{"k", "v=w"}}));
    EXPECT_EQ(ParseFields(""), ReplyFieldMap{});
    EXPECT_EQ(ParseFields("&&"), ReplyFieldMap{});
}

TEST(MapFieldTest, CutsTheValueAtALineEndAndGivesEmptyWhenAbsent) {
    const ReplyFieldMap fields = ParseFields("statuscode=1\r\nreason=0&puturl_1=http://h/p?x=1");
    EXPECT_EQ(MapField(fields, "statuscode"), "1");
    EXPECT_EQ(MapField(fields, "reason"), "");
    EXPECT_EQ(MapField(fields, "puturl_1"), "http://h/p?x=1");
    EXPECT_EQ(MapField(fields, "missing"), "");
}

}  // namespace
}  // namespace tx
