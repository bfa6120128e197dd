// The name rule the game and the server share.
#include "protocol/UserNames.h"

#include <gtest/gtest.h>

using namespace online;

TEST(UserNames, CleaningKeepsLettersAndDigitsOfEveryScript) {
    struct Row {
        const char *typed, *kept;
    };
    const Row rows[] = {
        {"Zofia Łukasiewicz", "Zofia Łukasiewicz"},
        {"Kai 凯", "Kai 凯"},
        {"Ελένη_2.0", "Ελένη_2.0"},
        {"अनिल", "अनिल"},  // vowel signs are marks of the letter before them
        {"Юлия ١٢", "Юлия ١٢"},
        {"a-b!c", "abc"},
        {"<script>x</script>", "scriptxscript"},
        {"tab\there", "tabhere"},
        {"\xCC\x81"
         "e",
         "e"},  // an accent with no letter before it goes
        {"Zofia\xC5\x81"
         "e\xCC\x81",
         "Zofia\xC5\x81\xC3\xA9"},  // NFC
        {"bad\xFF\xFEutf8", "badutf8"},
        {"😀 smile", " smile"},
    };
    for (const Row& r : rows) EXPECT_EQ(cleanName(r.typed), r.kept) << r.typed;
}

TEST(UserNames, LengthIsCountedInCharacters) {
    const std::string polish = "Łłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłł";  // 36 characters, 72 bytes
    EXPECT_EQ(characterCount(polish), 36u);
    EXPECT_EQ(characterCount(cleanName(polish)), MAX_NAME_CHARACTERS);
    EXPECT_EQ(cleanName(polish).size(), MAX_NAME_CHARACTERS * 2) << "cut between characters, not inside one";
    EXPECT_EQ(characterCount(cleanName("凯", 5)), 1u);
}

TEST(UserNames, OneNameHoweverItIsWritten) {
    EXPECT_EQ(userNameKey("Ann"), userNameKey("ANN"));
    EXPECT_EQ(userNameKey("Ann"), userNameKey("\xEF\xBC\xA1nn"));  // full-width A
    EXPECT_EQ(userNameKey("Łukasz"), userNameKey("łUKASZ"));
    EXPECT_EQ(userNameKey("Zofia\xC5\x81\xC3\xA9"), userNameKey("zofia\xC5\x82"
                                                                "e\xCC\x81"));
    EXPECT_NE(userNameKey("Ann"), userNameKey("Anna"));
    EXPECT_TRUE(sameUserName("KAI 凯", "kai 凯"));
    // Names stored under the old rule keep their key: printable ASCII folds to lower case only.
    EXPECT_EQ(userNameKey("a' OR '1'='1"), "a' or '1'='1");
    EXPECT_EQ(userNameKey("Ann-1@x"), "ann-1@x");
}

TEST(UserNames, NewNamesAndLogins) {
    for (const char* ok : {"ann", "Kai 凯", "Zofia Łukasiewicz", "a.b_c", "٣"}) EXPECT_TRUE(isAcceptableNewUserName(ok)) << ok;
    for (const char* bad : {"", " ann", "ann ", "ann-1", "...", "__",
                            "e\xCC\x81"
                            "x"})
        EXPECT_FALSE(isAcceptableNewUserName(bad)) << bad;
    // Logins are looked up more widely, so accounts made under older rules still log in.
    for (const char* ok : {"ann-1", "a' OR '1'='1", "żaba", "Kai 凯"}) EXPECT_TRUE(isUsableLogin(ok)) << ok;
    for (const char* bad : {"", " ann", "ann\n", "bad\xFF",
                            "a\xE2\x80\x8B"
                            "b"})
        EXPECT_FALSE(isUsableLogin(bad)) << bad;
    EXPECT_TRUE(isUsableLogin(std::string(32, 'a')));
    EXPECT_FALSE(isUsableLogin(std::string(33, 'a')));
}
