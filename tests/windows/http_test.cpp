// Exchanges over real sockets, with servers that do what servers do on bad days.
#include "windows/LoopbackServer.h"

#include <gmock/gmock.h>

#include <optional>

#include "fakes/Raised.h"
#include "platform/win32/Handle.h"
#include "platform/win32/MessageLoop.h"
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

// Sends messages to a window of the thread that made it, as a browser's thread does, one after the other.
class Traffic {
public:
    Traffic() : m_Sender([this] { Send(); }) {}
    Traffic(const Traffic&) = delete;
    Traffic& operator=(const Traffic&) = delete;
    ~Traffic() { Stop(); }

    void Stop() {
        m_IsOver = true;
        // The last one may still be under way.
        while (m_Sender.joinable() && WaitForSingleObject(m_Ended.Get(), 5) != WAIT_OBJECT_0) ServeWaitingMessages();
        if (m_Sender.joinable()) m_Sender.join();
    }
    // Those that have been served.
    int Count() const { return m_Count; }

private:
    void Send() {
        while (!m_IsOver) {
            SendMessageA(m_Window.Get(), WM_NULL, 0, 0);
            ++m_Count;
            Sleep(1);
        }
        SetEvent(m_Ended.Get());
    }

    OwnedWindow m_Window{CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)};
    OwnedObject m_Ended{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> m_IsOver = false;
    std::atomic<int> m_Count = 0;
    std::thread m_Sender;
};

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
        HttpRequest request = Request(server.Url("/a%20b/?c=%41"), method);
        request.Headers = {{"X-Client-Key", "A%25"}};
        EXPECT_EQ(Exchange(request), "");
        EXPECT_EQ(m_Response.Status, 302);
        EXPECT_EQ(m_Response.Head,
                  "HTTP/1.1 302 Found\r\nLocation: /other\r\nSet-Cookie: a=b\r\nContent-Length: 5\r\n");
        EXPECT_EQ(m_Body, request.Method == "HEAD" ? "" : "hello");
        const Text sent = server.Requests().back();
        EXPECT_THAT(sent, StartsWith(request.Method + " /a%20b/?c=%41 HTTP/1.1\r\n"));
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

// Until the client has enough.
void Drip(const Connection& client) {
    while (client.Pause(100) && client.Send("x")) {
    }
}

void Flood(const Connection& client, const Text& head) {
    const Text piece(60000, 'x');
    for (size_t sent = 0; sent < (1U << 30) && client.Send(sent == 0 ? head : piece); sent += piece.size()) {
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
        {"silence", [](const Connection& client, const Text&) { client.Hang(); }, "no answer within 1000 ms", WaitMs},
        {"half a body and silence",
         [](const Connection& client, const Text&) {
             client.Send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf");
             client.Hang();
         },
         "no answer within 1000 ms", WaitMs},
        {"a body that drips",
         [](const Connection& client, const Text&) {
             client.Send("HTTP/1.1 200 OK\r\n\r\n");
             Drip(client);
         },
         "not done within 2500 ms", AmpleMs, WholeMs},
        {"half a body", Saying("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"), "the connection broke off (12030)"},
        {"no HTTP", Saying("220 ready\r\n\r\n\x01\x02"), "the answer is not HTTP (12152)"},
        {"an endless body", [](const Connection& client, const Text&) { Flood(client, "HTTP/1.1 200 OK\r\n\r\n"); },
         "the reply is longer than 1048576 bytes"},
        {"no number of bytes", Saying("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nx"),
         "the reply is longer than 1048576 bytes"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.Name);
        LoopbackServer server(one.Behaviour);
        Traffic traffic;
        HttpRequest request = Request(server.Url("/"));
        request.WaitMilliseconds = one.WaitMilliseconds;
        request.WholeMilliseconds = one.WholeMilliseconds;
        EXPECT_EQ(Exchange(request), one.Failure);
        const bool hasWaited = std::min(one.WaitMilliseconds, one.WholeMilliseconds) < AmpleMs;
        EXPECT_GE(traffic.Count(), hasWaited ? FewMessages : 0);
        EXPECT_LE(m_Body.size(), Limit);
    }
}

TEST_F(HttpTest, TellsWhatCannotBeReached) {
    std::optional<LoopbackServer> server(Saying("HTTP/1.1 200 OK\r\n\r\n"));
    HttpRequest request = Request(server->Url("/"));
    request.Headers = {{"X-Client-Key", "a\r\nX: b"}};
    EXPECT_EQ(Exchange(request), "a header with control characters");
    for (const Text& bad : {server->Url("/", "ftp"), server->Url("/\r\nX: b"), server->Url("/ b"), Text("http://"),
                            Text(), Text("http://user:word@127.0.0.1:1/")}) {
        EXPECT_THAT(Exchange(Request(bad)), StartsWith("no http or https address")) << bad;
    }
    EXPECT_TRUE(server->Requests().empty());
    const Text url = server->Url("/");
    server.reset();
    EXPECT_EQ(Exchange(Request(url)), "no connection (12029)");
}

TEST_F(HttpTest, SpeaksNothingButTlsForHttps) {
    LoopbackServer server(Saying("HTTP/1.1 200 OK\r\n\r\n"));
    EXPECT_NE(Exchange(Request(server.Url("/", "https"))), "");
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_THAT(server.Requests().front(), StartsWith("\x16\x03"));
}

TEST_F(HttpTest, EndsWhenItIsCancelledOrTheMessageLoopEnds) {
    LoopbackServer server([](const Connection& client, const Text&) { client.Hang(); });
    bool cancelled = false;
    HttpRequest request = Request(server.Url("/"));
    request.IsCancelled = [&] { return cancelled; };
    {
        const Later later(100, [&] { cancelled = true; });
        EXPECT_EQ(Exchange(request), "cancelled");
    }
    const Later later(50, [] { EndMessageLoop(7); });
    for (int time = 0; time < 2; ++time) EXPECT_EQ(Exchange(Request(server.Url("/"))), "the program ends");
    EXPECT_EQ(RunMessageLoop(), 7) << "its end is left to it";
}

TEST_F(HttpTest, LetsAnotherExchangeRunInsideItsWait) {
    // Ample for a beginning, and for bytes on the wire; yet it is to run out.
    constexpr std::int32_t OuterMs = 4 * WaitMs;
    const OwnedObject innerIsDone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const OwnedObject outerIsSent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    LoopbackServer slow([&](const Connection& client, const Text&) {
        client.Send("HTTP/1.1 200 OK\r\n\r\nou");
        WaitForSingleObject(innerIsDone.Get(), DeadlineMs);
        client.Send("ter");
        SetEvent(outerIsSent.Get());
    });
    LoopbackServer quick(Saying("HTTP/1.1 200 OK\r\n\r\ninner"));
    Text inner[2];
    const Later later(20, [&] {
        Win32Http another("Another/1");
        HttpResponse response;
        another.Exchange(Request(quick.Url("/")), response, [&](TextView bytes) { inner[0] += bytes; });
        m_Http->Exchange(Request(quick.Url("/")), response, [&](TextView bytes) { inner[1] += bytes; });
        // Longer than the outer wait may take: what has come meanwhile counts.
        SetEvent(innerIsDone.Get());
        WaitForSingleObject(outerIsSent.Get(), DeadlineMs);
        Sleep(OuterMs + 50);
    });
    HttpRequest request = Request(slow.Url("/"));
    request.WaitMilliseconds = OuterMs;
    EXPECT_EQ(Exchange(request), "");
    EXPECT_EQ(m_Body, "outer");
    EXPECT_EQ(inner[0], "inner");
    EXPECT_EQ(inner[1], "inner");
}

TEST_F(HttpTest, LetsErrorsOfTheReceiverThrough) {
    LoopbackServer server([](const Connection& client, const Text&) { Flood(client, "HTTP/1.1 200 OK\r\n\r\n"); });
    EXPECT_EQ(Raised([&] {
                  m_Http->Exchange(Request(server.Url("/")), m_Response,
                                   [](TextView) { throw Error(ErrorNumber::DiskFull); });
              }),
              static_cast<std::int32_t>(ErrorNumber::DiskFull));
    EXPECT_EQ(m_Response.Status, 200) << "known before the body";
}

}  // namespace
}  // namespace tb
