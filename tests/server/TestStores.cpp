#include "TestStores.h"

#include "server/PostgresStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace testing_support {

std::string randomHex(int bytes) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xFF;
        out += hex[v >> 4];
        out += hex[v & 15];
    }
    return out;
}

void writePrivateFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    ::fchmod(fd, 0600);
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

TestStore::TestStore(const std::string& kind) {
    if (kind == "sqlite") {
        url_ = "sqlite:" + dir_.str() + "/accounts.db";
        store_ = server::openStore(url_);
        return;
    }
    const char* pg = std::getenv("VANTRO_TEST_PG");
    if (!pg || !*pg) {
        skipReason_ = "VANTRO_TEST_PG is not set (scripts/run-tests starts a PostgreSQL cluster and sets it)";
        return;
    }
    url_ = pg;
    schema_ = "test_" + randomHex(8);  // parallel tests never share tables
    store_ = server::openStore(url_, schema_, 4);
}

TestStore::~TestStore() {
    if (auto* pg = dynamic_cast<server::PostgresStore*>(store_.get())) {
        try {
            pg->dropSchema();
        } catch (...) {}
    }
}

server::AddressRanges addressRanges(const std::string& text) {
    std::string error;
    auto ranges = server::AddressRanges::parse(text, error);
    if (!ranges) throw std::invalid_argument(text + ": " + error);
    return *ranges;
}

}  // namespace testing_support
