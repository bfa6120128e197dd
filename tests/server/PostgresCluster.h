// A PostgreSQL cluster of the test's own (its folder, a free port, durable settings) that a
// test can kill like a crash and start again.
#pragma once
#include "TestStores.h"

#include <string>

namespace testing_support {

class PostgresCluster {
public:
    /// `settings`: extra "-c name=value" options. Check available() before use.
    explicit PostgresCluster(const std::string& settings = "");
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool available() const { return !url_.empty(); }
    const std::string& why() const { return why_; }
    /// postgresql://... of its database.
    const std::string& url() const { return url_; }
    /// SIGKILL to the server and every process of it at once: nothing is flushed or shut down.
    void crash();
    /// Starts it again (crash recovery runs first); false when it would not start.
    bool restart();

private:
    bool start();
    int run(const std::string& command) const;

    TempDir dir_;
    std::string bin_, settings_, url_, why_;
    int port_ = 0;
};

}  // namespace testing_support
