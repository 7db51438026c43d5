/*
 * Runs HttpTransport against a real HTTP or HTTPS server on the loopback address. Each request is
 * wrapped in a RecordingExchange and submitted; the test then pumps the transport, which hands the
 * answers to the exchanges, and they append them to a vector owned by the test. The tests use that
 * vector both to know when to stop pumping and to check order and content. They cover connection
 * reuse, a handler that throws, ordered delivery with a timeout, and certificate checking.
 */
#include "game/online/http_transport.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

// Records what came back; `deliver` may be told to throw, as a faulty game handler would.
class RecordingExchange final : public HttpExchange {
  public:
    // The vector is held by reference and shared by the exchanges of a test, so its order is the
    // order of delivery.
    RecordingExchange(HttpRequest request, std::vector<HttpResponse>& delivered,
                      bool throwOnDeliver = false)
        : HttpExchange(std::move(request)), delivered_(delivered), throws_(throwOnDeliver) {}

    // Only stores the response; the test sees nothing of it until deliver runs.
    void finish(HttpResponse response) override { response_ = std::move(response); }
    void deliver() override {
        // Recorded before the throw, so a failing handler still counts as delivered and the test
        // can wait for the full number.
        delivered_.push_back(response_);
        if (throws_) throw std::runtime_error("handler fault");
    }

  private:
    std::vector<HttpResponse>& delivered_;
    bool throws_;
    HttpResponse response_;
};

HttpRequest get(const std::string& url) {
    return HttpRequest{"GET", url, {}, ""};
}

void okAnswer(const httplib::Request&, httplib::Response& response) {
    response.set_content("{}", "application/json");
}

TEST(HttpTransport, KeepsOneConnectionAliveForSuccessiveRequests) {
    testing::LoopbackHttpServer server(okAnswer);
    HttpTransport transport;
    std::vector<HttpResponse> delivered;
    // Each answer is awaited before the next request goes out, so the connection is idle again and
    // can be reused. Requests in flight together could rightly need several connections.
    for (int i = 0; i < 6; ++i) {
        transport.submit(std::make_unique<RecordingExchange>(get(server.url() + "/x"), delivered));
        ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); },
                                       [&] { return delivered.size() == std::size_t(i + 1); }));
    }
    // The client port identifies a connection: requests on the same connection share it, while a
    // newly opened one would normally show up as a second entry.
    std::set<int> clientPorts;
    for (const auto& request : server.received())
        clientPorts.insert(request.remotePort);
    EXPECT_EQ(clientPorts.size(), 1u) << "each request opened a new connection";
}

TEST(HttpTransport, AThrowingHandlerCostsTheOthersNothing) {
    testing::LoopbackHttpServer server(okAnswer);
    HttpTransport transport;
    std::vector<HttpResponse> delivered;
    transport.submit(
        std::make_unique<RecordingExchange>(get(server.url() + "/a"), delivered, true));
    for (int i = 0; i < 3; ++i)
        transport.submit(std::make_unique<RecordingExchange>(get(server.url() + "/b"), delivered));
    bool threw = false;
    ASSERT_TRUE(testing::pumpUntil(
        [&] {
            // The exception of the handler leaves pump, so it is caught inside the step; otherwise
            // it would end pumpUntil before the other three answers arrive.
            try {
                transport.pump();
            } catch (const std::runtime_error&) {
                threw = true;
            }
        },
        [&] { return delivered.size() == 4; }));
    EXPECT_TRUE(threw);
    EXPECT_EQ(transport.pending(), 0u);
}

// Answers with the request's path, the slow paths late.
void pathAnswer(const httplib::Request& request, httplib::Response& response) {
    // Long enough for /a and /b to be answered first, so arrival order differs from call order.
    if (request.path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Outlasts the 50 ms timeout of the test but stays far below its 10 s limit.
    if (request.path == "/stall") std::this_thread::sleep_for(std::chrono::milliseconds(600));
    response.set_content(request.path, "text/plain");
}

TEST(HttpTransport, InStepDeliversEveryAnswerInTheOrderOfTheCallsOrNoneAfterTheTimeout) {
    testing::LoopbackHttpServer server(pathAnswer);
    HttpTransport transport;
    std::vector<HttpResponse> delivered;
    for (const char* path : {"/slow", "/a", "/b"})
        transport.submit(std::make_unique<RecordingExchange>(get(server.url() + path), delivered));
    // The return value counts the answers delivered by this call.
    EXPECT_EQ(transport.pumpInStep(std::chrono::seconds(10)), 3u);
    ASSERT_EQ(delivered.size(), 3u) << "the fast answers waited for the slow one";
    EXPECT_EQ(delivered[0].body, "/slow");
    EXPECT_EQ(delivered[1].body, "/a");
    EXPECT_EQ(delivered[2].body, "/b");

    transport.submit(std::make_unique<RecordingExchange>(get(server.url() + "/stall"), delivered));
    try {
        // A timeout throws and delivers nothing, but the request stays outstanding.
        transport.pumpInStep(std::chrono::milliseconds(50));
        FAIL() << "an answer that has not come is not waited for beyond the timeout";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "1 of 1 backend requests had no answer after 50 ms");
    }
    EXPECT_EQ(delivered.size(), 3u);
    // Collects the same /stall request without submitting it again.
    EXPECT_EQ(transport.pumpInStep(std::chrono::seconds(10)), 1u);
    EXPECT_EQ(delivered.back().body, "/stall");
    EXPECT_EQ(transport.pumpInStep(std::chrono::milliseconds(1)), 0u) << "nothing left to wait for";
}

// A self-signed certificate for 127.0.0.1 with its key, written as PEM files.
class SelfSignedCertificate {
  public:
    // Creates a fresh P-256 key and a certificate valid for an hour, and writes both to a new
    // temporary folder.
    SelfSignedCertificate() {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/prismfall-tls-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, which the extension added below
        // requires.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Starts a minute in the past, so a small clock difference does not make the certificate
        // not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        // Points into the certificate, so the entry added next changes it directly, and the name
        // must not be freed separately.
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject makes the certificate its own authority.
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        // The server is addressed by IP, and an address is matched against an IP entry of the
        // alternative names, so this entry is needed besides the CN.
        X509_EXTENSION* altName =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(certificate, altName, -1);
        // X509_add_ext stored a copy, so this one still has to be freed here.
        X509_EXTENSION_free(altName);
        // Must come after all fields are set, as the signature covers them and a later change
        // would invalidate it.
        X509_sign(certificate, key, EVP_sha256());

        FILE* keyFile = std::fopen(keyPath().c_str(), "w");
        PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(keyFile);
        FILE* certificateFile = std::fopen(certificatePath().c_str(), "w");
        PEM_write_X509(certificateFile, certificate);
        std::fclose(certificateFile);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    // Deletes both PEM files, so the object has to outlive whatever still opens them by path.
    ~SelfSignedCertificate() { std::filesystem::remove_all(folder_); }

    std::string keyPath() const { return (folder_ / "key.pem").string(); }
    std::string certificatePath() const { return (folder_ / "certificate.pem").string(); }

  private:
    std::filesystem::path folder_;
};

// The same server is asked twice: with default settings the request must fail, and with the
// certificate given as CA bundle it must succeed.
TEST(HttpTransport, HttpsChecksThePeerCertificate) {
    SelfSignedCertificate certificate;
    testing::LoopbackHttpServer server(
        okAnswer, std::make_unique<httplib::SSLServer>(certificate.certificatePath().c_str(),
                                                       certificate.keyPath().c_str()));
    // rfind with position 0 tests for a prefix. Without TLS the checks below would prove nothing.
    ASSERT_EQ(server.url().rfind("https://", 0), 0u);

    std::vector<HttpResponse> untrusted;
    {
        HttpTransport transport;
        transport.submit(std::make_unique<RecordingExchange>(get(server.url() + "/"), untrusted));
        ASSERT_TRUE(
            testing::pumpUntil([&] { transport.pump(); }, [&] { return !untrusted.empty(); }));
    }
    // A rejected certificate arrives as a delivered response with a failure set, not as an
    // exception.
    EXPECT_EQ(untrusted[0].failure, HttpResponse::Failure::network);
    EXPECT_NE(untrusted[0].failureText.find("certificate"), std::string::npos)
        << untrusted[0].failureText;

    std::vector<HttpResponse> trusted;
    HttpTransportSettings settings;
    // Being self-signed, the certificate is itself the root that the check needs.
    settings.caBundle = certificate.certificatePath();
    HttpTransport transport(settings);
    transport.submit(std::make_unique<RecordingExchange>(get(server.url() + "/"), trusted));
    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return !trusted.empty(); }));
    EXPECT_EQ(trusted[0].failure, HttpResponse::Failure::none) << trusted[0].failureText;
    EXPECT_EQ(trusted[0].status, 200);
    EXPECT_EQ(trusted[0].body, "{}");
}

}  // namespace
}  // namespace game
