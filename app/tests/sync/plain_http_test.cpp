// Which server URLs may carry a password over plain HTTP.

#include "features/sync/plain_http.h"

#include <gtest/gtest.h>

namespace zephron::sync {
namespace {

TEST(PlainHttpTest, OnlyThisMachineAndTheLocalNetworkGoWithoutHttps) {
    const std::pair<const char*, TransportVerdict> cases[] = {
        {"https://dav.example.org/", TransportVerdict::Secure},
        {"https://8.8.8.8:8443/dav/", TransportVerdict::Secure},
        {"http://127.0.0.1:5232/", TransportVerdict::PlainOnLocalNetwork},
        {"http://127.8.9.10/", TransportVerdict::PlainOnLocalNetwork},
        {"http://[::1]:5232/", TransportVerdict::PlainOnLocalNetwork},
        {"http://localhost:5232/", TransportVerdict::PlainOnLocalNetwork},
        {"http://LocalHost/", TransportVerdict::PlainOnLocalNetwork},
        {"http://dav.localhost/", TransportVerdict::PlainOnLocalNetwork},
        {"http://nas.local/", TransportVerdict::PlainOnLocalNetwork},
        {"http://10.1.2.3/", TransportVerdict::PlainOnLocalNetwork},
        {"http://172.16.0.1/", TransportVerdict::PlainOnLocalNetwork},
        {"http://172.31.255.254/", TransportVerdict::PlainOnLocalNetwork},
        {"http://192.168.1.5:5232/", TransportVerdict::PlainOnLocalNetwork},
        {"http://169.254.10.10/", TransportVerdict::PlainOnLocalNetwork},
        {"http://[fd12:3456::1]/", TransportVerdict::PlainOnLocalNetwork},
        {"http://[fe80::1]/", TransportVerdict::PlainOnLocalNetwork},
        {"http://[::ffff:192.168.1.5]/", TransportVerdict::PlainOnLocalNetwork},
        {"http://172.32.0.1/", TransportVerdict::Refused},
        {"http://172.15.255.255/", TransportVerdict::Refused},
        {"http://192.169.0.1/", TransportVerdict::Refused},
        {"http://11.0.0.1/", TransportVerdict::Refused},
        {"http://[2001:db8::1]/", TransportVerdict::Refused},
        {"http://dav.example.org/", TransportVerdict::Refused},
        {"http://localhost.example.org/", TransportVerdict::Refused},
        {"http://local/", TransportVerdict::Refused},
        {"ftp://192.168.1.5/", TransportVerdict::Refused},
        {"not a url", TransportVerdict::Refused},
    };
    for (const auto& [url, verdict] : cases) {
        // The address is added to the message because the rows have no names.
        EXPECT_EQ(transportVerdict(url), verdict) << url;
    }
    EXPECT_FALSE(plainHttpWarning().empty());
}

}  // namespace
}  // namespace zephron::sync
