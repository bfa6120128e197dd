// A server on a fresh store of each backend, for the endpoint suites.
#pragma once
#include "ServerHarness.h"
#include "TestStores.h"

#include <gtest/gtest.h>

namespace testing_support {

// Gives each test a new store for the backend named by its parameter, and a server running on it.
// SetUp makes the store first and skips the test if there is none; TearDown releases the server
// before the store it uses.
class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        holder_ = std::make_unique<TestStore>(GetParam());
        if (!holder_->store()) GTEST_SKIP() << holder_->skipReason();
        server_ = std::make_unique<ServerHarness>(*holder_->store(), config());
    }
    void TearDown() override {
        server_.reset();
        holder_.reset();
    }
    virtual server::ServerConfig config() { return ServerHarness::defaultConfig(); }
    ServerHarness& srv() { return *server_; }
    server::Store& store() { return *holder_->store(); }

    std::unique_ptr<TestStore> holder_;
    std::unique_ptr<ServerHarness> server_;
};

// GoogleTest accepts letters, digits and underscores here, so parameter values must keep to those.
inline std::string backendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace testing_support
