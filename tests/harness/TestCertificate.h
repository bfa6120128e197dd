// A self-signed certificate for 127.0.0.1, made afresh in a temporary folder, for local HTTPS
// stand-ins; clients trust it through its own file.
#pragma once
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
    std::string dir_, cert_, key_;
};
