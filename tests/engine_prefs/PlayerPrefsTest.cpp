/*
 * Exercises the SQLite preference store through its own calls and through the file it leaves
 * behind. Several tests write in an inner scope, let the store close and read through a second one
 * on the same path, which shows that the values reached the disk. Others prepare a damaged file,
 * an empty file or an unusable folder first and check whether the store moves the file aside,
 * starts fresh or keeps values in memory. The fixture gives each test its own folder and log
 * capture.
 */
#include "engine/PlayerPrefs.h"
#include "engine_prefs/LogCapture.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <map>

using engine::PlayerPrefs;

namespace {
// Reads in binary so that database bytes compare exactly. A file that cannot be opened reads as an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

// What the sqlite3 command shows for the table: key -> "type|value".
std::map<std::string, std::string> rowsOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::map<std::string, std::string> rows;
    // Going through SQLite directly shows what is really stored, without the type checks of
    // PlayerPrefs. Read-only mode also means a missing file is an error instead of being created.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // SQLite converts numbers to text here, so an integer 500 reads as "500". A NULL column
        // would give a null pointer, so the table must have all three columns filled.
        rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + "|" +
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}
}  // namespace

class PlayerPrefsTest : public ::testing::Test {
protected:
    TempFolder dir;
    LogCapture log;
};

TEST_F(PlayerPrefsTest, EveryTypeSurvivesReopeningAtItsExtremes) {
    // Mixes multi-byte UTF-8, both kinds of quotes, an SQL statement and a zero byte. The zero is
    // appended as a char, because inside a literal it would end the text and "tail" would be lost.
    const std::string text = std::string("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 'quoted' \"x\"; DROP TABLE prefs;--") + '\0' + "tail";
    {
        PlayerPrefs prefs(dir.str());
        prefs.setInt("intMin", INT_MIN);
        prefs.setInt("intMax", INT_MAX);
        prefs.setLong("longMin", INT64_MIN);
        prefs.setLong("longMax", INT64_MAX);
        prefs.setFloat("float", 0.1f);
        prefs.setFloat("tiny", 1.17549435e-38f);
        prefs.setBool("yes", true);
        prefs.setBool("no", false);
        prefs.setString("text", text);
        prefs.setString("empty", "");
    }
    PlayerPrefs prefs(dir.str());
    // The defaults differ from the stored values, 7 for numbers and the opposite for bools, so a
    // lost key cannot pass as a stored one.
    EXPECT_EQ(prefs.getInt("intMin", 7), INT_MIN);
    EXPECT_EQ(prefs.getInt("intMax", 7), INT_MAX);
    EXPECT_EQ(prefs.getLong("longMin", 7), INT64_MIN);
    EXPECT_EQ(prefs.getLong("longMax", 7), INT64_MAX);
    EXPECT_EQ(prefs.getFloat("float", 7), 0.1f);
    EXPECT_EQ(prefs.getFloat("tiny", 7), 1.17549435e-38f);
    EXPECT_TRUE(prefs.getBool("yes", false));
    EXPECT_FALSE(prefs.getBool("no", true));
    EXPECT_EQ(prefs.getString("text", "?"), text);
    EXPECT_EQ(prefs.getString("empty", "?"), "");
    EXPECT_EQ(prefs.filePath(), dir.file(PlayerPrefs::FILE_NAME));
}

TEST_F(PlayerPrefsTest, AbsentWrongTypeAndWrongCaseKeysGiveTheCallersDefault) {
    PlayerPrefs prefs(dir.str());
    prefs.setInt("gemsValue", 5);
    prefs.setString("name", "x");
    EXPECT_EQ(prefs.getInt("missing", 42), 42);
    EXPECT_EQ(prefs.getInt("GemsValue", 42), 42);
    EXPECT_EQ(prefs.getString("gemsValue", "d"), "d");
    // An int is not widened on reading: the stored 5 is the wrong type for getLong, which returns
    // the default 9.
    EXPECT_EQ(prefs.getLong("gemsValue", 9), 9);
    EXPECT_EQ(prefs.getFloat("name", 1.5f), 1.5f);
    EXPECT_TRUE(prefs.getBool("name", true));
    // Writing another type replaces the value and its type.
    prefs.setString("gemsValue", "many");
    EXPECT_EQ(prefs.getInt("gemsValue", -1), -1);
    EXPECT_EQ(prefs.getString("gemsValue"), "many");
    prefs.deleteKey("gemsValue");
    EXPECT_FALSE(prefs.hasKey("gemsValue"));
}

TEST_F(PlayerPrefsTest, RowsReadAsKeyTypeAndValueWithPlainSqlite) {
    {
        PlayerPrefs prefs(dir.str());
        prefs.setInt("gemsValue", 500);
        prefs.setLong("firstRunDate", -8584828406315375808LL);
        prefs.setFloat("timePlayed", 12.5f);
        prefs.setBool("playSoundsMusic", true);
        prefs.setString("currentLangCode", "SYS");
    }
    auto rows = rowsOf(dir.file(PlayerPrefs::FILE_NAME));
    EXPECT_EQ(rows["gemsValue"], "int|500");
    EXPECT_EQ(rows["firstRunDate"], "long|-8584828406315375808");
    // 12.5 has an exact binary form, so its text has no rounding digits. A value such as 0.1f
    // might not print so plainly.
    EXPECT_EQ(rows["timePlayed"], "float|12.5");
    EXPECT_EQ(rows["playSoundsMusic"], "bool|1");
    EXPECT_EQ(rows["currentLangCode"], "string|SYS");
}

TEST_F(PlayerPrefsTest, FolderAndFilePathsBothWork) {
    {
        // Neither path exists yet, so the name alone decides: "a/b" becomes a folder, created with
        // its parent, that holds prefs.db, while "own.sqlite" is the database file itself.
        PlayerPrefs inNewFolder(dir.file("a/b"));
        inNewFolder.setInt("k", 1);
        EXPECT_EQ(inNewFolder.filePath(), dir.file("a/b/prefs.db"));
        PlayerPrefs asFile(dir.file("own.sqlite"));
        asFile.setInt("k", 2);
        EXPECT_EQ(asFile.folder(), dir.str());
    }
    EXPECT_EQ(PlayerPrefs(dir.file("a/b/")).getInt("k"), 1);
    EXPECT_EQ(PlayerPrefs(dir.file("own.sqlite")).getInt("k"), 2);
}

TEST_F(PlayerPrefsTest, BatchLandsWholeOrNotAtAll) {
    PlayerPrefs prefs(dir.str());
    prefs.setInt("a", 1);
    prefs.setInt("b", 1);
    {
        PlayerPrefs::Batch batch(prefs);
        prefs.setInt("a", 2);
        prefs.setInt("b", 2);
        // The scope ends without commit: both writes are dropped.
    }
    EXPECT_EQ(prefs.getInt("a"), 1);
    EXPECT_EQ(prefs.getInt("b"), 1);

    prefs.beginBatch();
    prefs.setInt("a", 3);
    prefs.beginBatch();  // a nested save joins the outer one
    prefs.setInt("b", 3);
    // The inner commit reports success but only closes its own level. The value 3 stays inside the
    // outer batch, so a second connection still reads 1.
    EXPECT_TRUE(prefs.commitBatch());
    {
        // Another connection sees nothing until the outermost commit.
        PlayerPrefs other(dir.str());
        EXPECT_EQ(other.getInt("b"), 1);
    }
    EXPECT_TRUE(prefs.commitBatch());
    EXPECT_FALSE(prefs.inBatch());
    PlayerPrefs other(dir.str());
    EXPECT_EQ(other.getInt("a"), 3);
    EXPECT_EQ(other.getInt("b"), 3);
}

TEST_F(PlayerPrefsTest, InnerRollbackDropsTheWholeBatch) {
    PlayerPrefs prefs(dir.str());
    prefs.setInt("a", 1);
    prefs.beginBatch();
    prefs.setInt("a", 2);
    prefs.beginBatch();
    prefs.rollbackBatch();
    // The inner rollback leaves the outer level open, so it still has to be closed. That commit
    // returns false because the batch is already lost, and "a" keeps the 1 from before it.
    EXPECT_FALSE(prefs.commitBatch());
    EXPECT_EQ(prefs.getInt("a"), 1);
    // The store is usable again afterwards.
    prefs.beginBatch();
    prefs.setInt("a", 4);
    EXPECT_TRUE(prefs.commitBatch());
    EXPECT_EQ(PlayerPrefs(dir.str()).getInt("a"), 4);
}

// One way to spoil a database, given the bytes of a good one. damage is a plain function pointer,
// so the lambdas used for it cannot capture anything. PrintTo makes test output show the name.
struct DamagedFile {
    const char* name;
    std::string (*damage)(const std::string& goodDatabase);
    friend void PrintTo(const DamagedFile& d, std::ostream* os) { *os << d.name; }
};

class PlayerPrefsDamagedFileTest : public PlayerPrefsTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PlayerPrefsDamagedFileTest, IsMovedAsideKeptByteForByteAndTheStoreStartsEmpty) {
    std::string good;
    {
        PlayerPrefs prefs(dir.file("seed"));
        // 200 values of 100 characters make over 20,000 bytes, so the file reaches well past
        // offset 4096, where the garbled case starts overwriting.
        for (int i = 0; i < 200; ++i) prefs.setString("key" + std::to_string(i), std::string(100, 'x'));
    }
    good = readFile(dir.file("seed/prefs.db"));
    std::string damaged = GetParam().damage(good);
    // The good database was built in a subfolder. The damaged copy has to be in place before the
    // store below opens, since the check happens on opening.
    writeFile(dir.file(PlayerPrefs::FILE_NAME), damaged);

    PlayerPrefs prefs(dir.str());
    ASSERT_TRUE(prefs.movedAsidePath().has_value());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole databases.
    EXPECT_TRUE(readFile(*prefs.movedAsidePath()) == damaged) << "the moved file differs";
    EXPECT_NE(prefs.movedAsidePath()->find("prefs.db.broken-"), std::string::npos);
    EXPECT_TRUE(log.contains("moved it to " + *prefs.movedAsidePath())) << log.joined();
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_FALSE(prefs.hasKey("key1"));
    prefs.setInt("fresh", 1);
    // The replacement is a real file again, not a memory fallback: a second store on the folder
    // finds the new value.
    EXPECT_EQ(PlayerPrefs(dir.str()).getInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsDamagedFileTest,
    ::testing::Values(DamagedFile{"PlainText", [](const std::string&) { return std::string("{\"gemsValue\": 500}\n"); }},
                      DamagedFile{"ZeroedHeader", [](const std::string& db) { return std::string(100, '\0') + db.substr(100); }},
                      DamagedFile{"GarbledPages",
                                  [](const std::string& db) {
                                      std::string out = db;
                                      // The first 4096 bytes stay intact, so the file still begins
                                      // like a database. The cast keeps the low byte of i * 7,
                                      // which gives 0, 7, 14 and so on from offset 4096.
                                      for (size_t i = 4096; i < out.size(); ++i) out[i] = static_cast<char>(i * 7);
                                      return out;
                                  }},
                      DamagedFile{"ForeignDatabase",
                                  [](const std::string&) {
                                      TempFolder other;
                                      sqlite3* db = nullptr;
                                      sqlite3_open(other.file("x.db").c_str(), &db);
                                      // This is a sound SQLite file with a table of the expected
                                      // name but without the key, type and value columns, so
                                      // checking only that the file opens would not reject it.
                                      sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER)", nullptr, nullptr, nullptr);
                                      // Closed before reading, so that the file on disk is
                                      // complete. The bytes are then copied out before the
                                      // temporary folder goes.
                                      sqlite3_close(db);
                                      return readFile(other.file("x.db"));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // SQLite takes a file of zero length as a new, empty database, so nothing needs to be kept
    // aside.
    writeFile(dir.file(PlayerPrefs::FILE_NAME), "");
    PlayerPrefs prefs(dir.str());
    EXPECT_FALSE(prefs.movedAsidePath().has_value());
    prefs.setInt("k", 3);
    EXPECT_EQ(prefs.getInt("k"), 3);
}

TEST_F(PlayerPrefsTest, AFolderThatCannotHoldAFileKeepsValuesInMemory) {
    writeFile(dir.file("blocker"), "not a folder");
    // The parent is a regular file, so the folder cannot be created. The store still answers from
    // memory, and the file in the way must stay as it was.
    PlayerPrefs prefs(dir.file("blocker/inside"));
    EXPECT_FALSE(prefs.isPersistent());
    prefs.setInt("k", 3);
    EXPECT_EQ(prefs.getInt("k"), 3);
    EXPECT_EQ(readFile(dir.file("blocker")), "not a folder");
}
