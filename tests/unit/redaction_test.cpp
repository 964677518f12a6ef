#include "protocol/redaction.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

TEST(RedactSecretsTest, HidesSecretValuesOfWholeFieldNames) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"action=login&username=bob&token=abc123&auth=f00d",
         "action=login&username=bob&token=***&auth=***"},
        {"statuscode=1&refresh_token=1&token=t0k&sessionkey=s3&bucketKey=b+k%3D",
         "statuscode=1&refresh_token=1&token=***&sessionkey=***&bucketKey=***"},
        {"password=hunter2", "password=***"},
        {"statuscode=1\r\nkey=k\nsigningkey=sk\r\nname=x",
         "statuscode=1\r\nkey=***\nsigningkey=***\r\nname=x"},
        {"https://s3.test/b/o.jpg?X-Amz-Credential=AK%2F1&X-Amz-Signature=9f8e&x=1",
         "https://s3.test/b/o.jpg?X-Amz-Credential=AK%2F1&X-Amz-Signature=***&x=1"},
        {"https://store.test/o?Expires=99&Signature=a%2Bb",
         "https://store.test/o?Expires=99&Signature=***"},
        {"/app/client.cgi?action=view_activities&userid=7&timestamp=5&token=dead",
         "/app/client.cgi?action=view_activities&userid=7&timestamp=5&token=***"},
        // Names that only contain a secret name, and secrets without a value, stay.
        {"mytoken=1&tokens=2&passwordhint=3&token=", "mytoken=1&tokens=2&passwordhint=3&token="},
        {"no fields here", "no fields here"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactSecrets(c.text), c.expected) << c.text;
    }
}

// A reply may carry a pre-signed address percent-encoded as one field; its query's secret parts
// are hidden as well.
TEST(RedactSecretsTest, HidesSecretValuesInsideEncodedValues) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"statuscode=1&puturl_1=https%3A%2F%2Fs.test%2Fb%2Fo%2Ejpg%3FExpires%3D99%26Signature%"
         "3Da1b2"
         "&puturl_2=x",
         "statuscode=1&puturl_1=https%3A%2F%2Fs.test%2Fb%2Fo%2Ejpg%3FExpires%3D99%26Signature%3D***"
         "&puturl_2=x"},
        {"u=https%3A%2F%2Fs3.test%2Fo%3FX%2DAmz%2DCredential%3DAK%26X%2DAmz%2DSignature%3D9f8e%26x%"
         "3D1",
         "u=https%3A%2F%2Fs3.test%2Fo%3FX%2DAmz%2DCredential%3DAK%26X%2DAmz%2DSignature%3D***%26x%"
         "3D1"},
        {"a=b%3ftoken%3ddead\r\nc=d", "a=b%3ftoken%3d***\r\nc=d"},
        {"Signature%3Dabc", "Signature%3D***"},
        // Names that only contain a secret name stay, as does an encoded "=" without a name.
        {"q=%26mytoken%3D1%26tokens%3D2%26%3D3", "q=%26mytoken%3D1%26tokens%3D2%26%3D3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactSecrets(c.text), c.expected) << c.text;
    }
}

// A request file holds pre-signed addresses as XML text, with "&" written as "&amp;", plain or
// percent-encoded as the reply gave them.
TEST(RedactSecretsTest, HidesSecretValuesInRequestFileText) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"<puturl_1>https://s.test/o.jpg?Expires=99&amp;Signature=a1b2</puturl_1>\n",
         "<puturl_1>https://s.test/o.jpg?Expires=99&amp;Signature=***</puturl_1>\n"},
        {"<puturl_2>https://s3.test/o?X-Amz-Signature=9f8e&amp;x=1</puturl_2>",
         "<puturl_2>https://s3.test/o?X-Amz-Signature=***&amp;x=1</puturl_2>"},
        {"<puturl_1>https%3A%2F%2Fs.test%2Fo%3FExpires%3D99%26Signature%3Da1b2</puturl_1>\n",
         "<puturl_1>https%3A%2F%2Fs.test%2Fo%3FExpires%3D99%26Signature%3D***</puturl_1>\n"},
        {"<u>a%3Fx%3D1%26X-Amz-Signature%3D9f8e%26y%3D2</u>",
         "<u>a%3Fx%3D1%26X-Amz-Signature%3D***%26y%3D2</u>"},
        // Other names after "&amp;" stay.
        {"<u>a?b=1&amp;c=2&amp;mysignature=3</u>", "<u>a?b=1&amp;c=2&amp;mysignature=3</u>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactSecrets(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace tx
