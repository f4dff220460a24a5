// Exchanges over real sockets, with servers that do what servers do on bad days.
#include "windows/LoopbackServer.h"

#include <gmock/gmock.h>

#include <optional>

#include "fakes/Raised.h"
#include "platform/win32/Handle.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ServedWait.h"
#include "platform/win32/Win32Http.h"
#include "windows/Eventually.h"

namespace tb {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Connection = LoopbackServer::Connection;

// For what shall not fail by its limits, however busy the machine is.
constexpr std::int32_t AmpleMs = DeadlineMs;
// For what shall fail by its limits.
constexpr std::int32_t WaitMs = 1000;
constexpr std::int32_t WholeMs = 2500;
// That many messages at least are served in such a wait. One that serves none holds the first one up for all its time.
constexpr int FewMessages = 4;
constexpr std::uint64_t Limit = 1 << 20;

// Runs once from the message queue.
class Later {
public:
    Later(UINT milliseconds, std::function<void()> body) {
        s_Body = std::move(body);
        s_Timer = SetTimer(nullptr, 0, milliseconds, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            s_Body();
        });
    }
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;
    ~Later() { KillTimer(nullptr, s_Timer); }

private:
    inline static std::function<void()> s_Body;
    inline static UINT_PTR s_Timer = 0;
};

class HttpTest : public testing::Test {
protected:
    // What WinHTTP's threads hold is let go a moment after an exchange.
    ~HttpTest() override {
        m_Http.reset();
        EXPECT_TRUE(Eventually([this] { return HandleCount::Live() == m_HandlesBefore; })) << HandleCount::Live();
    }

    static HttpRequest Request(const Text& url, const Text& method = "GET") {
        HttpRequest request;
        request.Method = method;
        request.Url = url;
        request.WaitMilliseconds = AmpleMs;
        request.WholeMilliseconds = 2 * AmpleMs;
        request.BodyLimit = Limit;
        return request;
    }
    // What failed, or nothing. Response and body stay behind.
    Text Exchange(const HttpRequest& request) {
        m_Body.clear();
        return m_Http->Exchange(request, m_Response, [&](TextView bytes) { m_Body += bytes; });
    }

    // Says nothing, and sends messages to a window of the test's thread, as a browser's thread does.
    void FallSilent(const Connection& client) {
        client.Idle([this] {
            if (SendMessageTimeoutA(m_Window.Get(), WM_NULL, 0, 0, SMTO_NORMAL, 20, nullptr) != 0) ++m_Served;
        });
    }

    const OwnedWindow m_Window{
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)};
    std::atomic<int> m_Served = 0;
    const std::int32_t m_HandlesBefore = HandleCount::Live();
    std::unique_ptr<Win32Http> m_Http = std::make_unique<Win32Http>("Agent/1");
    HttpResponse m_Response;
    Text m_Body;
};

LoopbackServer::Behaviour Saying(const Text& answer) {
    return [answer](const Connection& client, const Text&) { client.Send(answer); };
}

TEST_F(HttpTest, CarriesRequestsAndAnswersAndFollowsNothing) {
    LoopbackServer server(
        Saying("HTTP/1.1 302 Found\r\nLocation: /other\r\nSet-Cookie: a=b\r\nContent-Length: 5\r\n\r\nhello"));
    for (const char* method : {"GET", "HEAD", "POST"}) {
        HttpRequest request = Request(server.Url("/a%20b/{?c=%41"), method);
        request.Headers = {{"X-Client-Key", "A%25"}};
        EXPECT_EQ(Exchange(request), "");
        EXPECT_EQ(m_Response.Status, 302);
        EXPECT_EQ(m_Response.Head,
                  "HTTP/1.1 302 Found\r\nLocation: /other\r\nSet-Cookie: a=b\r\nContent-Length: 5\r\n");
        EXPECT_EQ(m_Body, request.Method == "HEAD" ? "" : "hello");
        const Text sent = server.Requests().back();
        EXPECT_THAT(sent, StartsWith(request.Method + " /a%20b/{?c=%41 HTTP/1.1\r\n"));
        EXPECT_THAT(sent, HasSubstr("\r\nX-Client-Key: A%25\r\n"));
        EXPECT_THAT(sent, Not(HasSubstr("ookie")));
    }
    EXPECT_EQ(server.Requests().size(), 3U);
}

TEST_F(HttpTest, CarriesLargeBodiesBothWays) {
    LoopbackServer server([](const Connection& client, const Text& request) {
        client.Send("HTTP/1.1 200 OK\r\n\r\n" + request.substr(request.find("\r\n\r\n") + 4));
    });
    HttpRequest request = Request(server.Url("/"), "POST");
    for (size_t index = 0; index < 300'000; ++index) request.Body += static_cast<char>(index % 251 * 7);
    EXPECT_EQ(Exchange(request), "");
    EXPECT_TRUE(m_Body == request.Body) << m_Body.size();
}

void Flood(const Connection& client, const Text&) {
    for (Text piece = "HTTP/1.1 200 OK\r\n\r\n"; client.Send(piece); piece.assign(60000, 'x')) {
    }
}

TEST_F(HttpTest, EndsBadExchangesInTimeAndServesMessagesMeanwhile) {
    struct Case {
        const char* Name;
        LoopbackServer::Behaviour Behaviour;
        const char* Failure;
        std::int32_t WaitMilliseconds = AmpleMs;
        std::int32_t WholeMilliseconds = AmpleMs;
    };
    const Case cases[] = {
        {"silence", [&](const Connection& client, const Text&) { FallSilent(client); }, "no answer within 1000 ms",
         WaitMs},
        {"half a body and silence",
         [&](const Connection& client, const Text&) {
             client.Send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf");
             FallSilent(client);
         },
         "no answer within 1000 ms", WaitMs},
        {"a body that drips",
         [](const Connection& client, const Text&) {
             client.Send("HTTP/1.1 200 OK\r\n\r\n");
             client.Idle([&] { client.Send("x"); });
         },
         "not done within 2500 ms", AmpleMs, WholeMs},
        {"half a body", Saying("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"), "the connection broke off (12030)"},
        {"no HTTP", Saying("220 ready\r\n\r\n\x01\x02"), "the answer is not HTTP (12152)"},
        {"an endless body", &Flood, "the reply is longer than 1048576 bytes"},
        {"no number of bytes", Saying("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nx"),
         "the reply is longer than 1048576 bytes"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.Name);
        m_Served = 0;
        LoopbackServer server(one.Behaviour);
        HttpRequest request = Request(server.Url("/"));
        request.WaitMilliseconds = one.WaitMilliseconds;
        request.WholeMilliseconds = one.WholeMilliseconds;
        EXPECT_EQ(Exchange(request), one.Failure);
        EXPECT_GE(m_Served, one.WaitMilliseconds < AmpleMs ? FewMessages : 0);
        EXPECT_LE(m_Body.size(), Limit);
    }
}

TEST_F(HttpTest, TellsWhatCannotBeReached) {
    std::optional<LoopbackServer> server(Saying("HTTP/1.1 200 OK\r\n\r\n"));
    const Text url = server->Url("/");
    HttpRequest request = Request(url);
    request.Headers = {{"X-Client-Key", "a\r\nX: b"}};
    EXPECT_EQ(Exchange(request), "a header with control characters");
    for (const Text& bad : {server->Url("/", "ftp"), server->Url("/\r\nX:b"), server->Url("/ b"), Text(),
                            Text("http://user:word@127.0.0.1:1/")}) {
        EXPECT_THAT(Exchange(Request(bad)), StartsWith("no http or https address")) << bad;
    }
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_NE(Exchange(Request(server->Url("/", "https"))), "");
    EXPECT_THAT(server->Requests().at(0), StartsWith("\x16\x03")) << "nothing but TLS";
    server.reset();
    EXPECT_EQ(Exchange(Request(url)), "no connection (12029)");
}

TEST_F(HttpTest, EndsWhenItIsCancelledOrTheMessageLoopEnds) {
    LoopbackServer server([this](const Connection& client, const Text&) { FallSilent(client); });
    HttpRequest request = Request(server.Url("/"));
    request.IsCancelled = [&] { return m_Served > 0; };
    EXPECT_EQ(Exchange(request), "cancelled");
    const Later later(50, [] { EndMessageLoop(7); });
    for (int time = 0; time < 2; ++time) EXPECT_EQ(Exchange(Request(server.Url("/"))), "the program ends");
    EXPECT_EQ(RunMessageLoop(), 7) << "its end is left to it";
}

TEST_F(HttpTest, LetsAnotherExchangeRunInsideItsWait) {
    const OwnedObject innerIsDone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    LoopbackServer slow([&](const Connection& client, const Text&) {
        client.Send("HTTP/1.1 200 OK\r\n\r\nou");
        WaitForSingleObject(innerIsDone.Get(), DeadlineMs);
        client.Send("ter");
    });
    LoopbackServer quick(Saying("HTTP/1.1 200 OK\r\n\r\ninner"));
    Text inner;
    const Later later(20, [&] {
        HttpResponse response;
        m_Http->Exchange(Request(quick.Url("/")), response, [&](TextView bytes) { inner += bytes; });
        SetEvent(innerIsDone.Get());
    });
    EXPECT_EQ(Exchange(Request(slow.Url("/"))), "");
    EXPECT_EQ(m_Body, "outer");
    EXPECT_EQ(inner, "inner");
}

// A message may take longer to be served than the whole wait.
TEST(ServedWait, TakesWhatCameWhileAMessageWasServed) {
    const OwnedObject came(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const Later later(0, [&] { SetEvent(came.Get()); });
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_TIMER);
    EXPECT_EQ(ServedWait(AmpleMs, {}).For(came.Get(), 0), ServedWait::End::Signalled);
}

TEST_F(HttpTest, LetsErrorsOfTheReceiverThrough) {
    LoopbackServer server(&Flood);
    EXPECT_EQ(Raised([&] {
                  m_Http->Exchange(Request(server.Url("/")), m_Response,
                                   [](TextView) { throw Error(ErrorNumber::DiskFull); });
              }),
              static_cast<std::int32_t>(ErrorNumber::DiskFull));
    EXPECT_EQ(m_Response.Status, 200) << "known before the body";
}

}  // namespace
}  // namespace tb
