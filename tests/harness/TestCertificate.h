// A self-signed certificate for 127.0.0.1, made afresh in a temporary folder, for local HTTPS
// stand-ins; clients trust it through its own file.
#pragma once
#include "harness/TempFolder.h"

#include <string>

class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::string& certFile() const { return cert_; }
    const std::string& keyFile() const { return key_; }

private:
    TempFolder folder_;
    std::string cert_, key_;
};
