/*
 * Makes a P-256 key and an X.509 certificate signed with that same key, then writes both as PEM
 * files into the temporary folder the object owns. The constructor does all the work: it sets the
 * paths, fills in the certificate in memory, signs it and passes key and certificate to writePem.
 * The steps that are checked throw std::runtime_error, and the smart pointers then free the
 * OpenSSL objects.
 */
#include "harness/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Freer<X509, X509_free>>;

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject, since it is self-signed.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate: bad extension");
    // The certificate takes its own copy at the end of its list (-1), so ext must still be freed
    // here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

void writePem(const std::string& file, bool key, EVP_PKEY* k, X509* c) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) throw std::runtime_error("test certificate: cannot write " + file);
    const int ok = key ? PEM_write_PrivateKey(f, k, nullptr, nullptr, 0, nullptr, nullptr) : PEM_write_X509(f, c);
    std::fclose(f);
    if (!ok) throw std::runtime_error("test certificate: cannot write " + file);
}

}  // namespace

TestCertificate::TestCertificate() {
    cert_ = folder_.file("cert.pem");
    key_ = folder_.file("key.pem");

    Key key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert) throw std::runtime_error("test certificate: no key");
    // Versions count from zero: 2 means v3, the one that may carry extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago, so a small clock difference does no harm, until a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    // The signature covers the fields set above, so signing comes last.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) throw std::runtime_error("test certificate: cannot sign");
    writePem(key_, true, key.get(), nullptr);
    writePem(cert_, false, nullptr, cert.get());
}

TestCertificate::~TestCertificate() = default;
