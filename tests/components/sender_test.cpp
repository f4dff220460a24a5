#include "components/tbSender/tbSender.h"

#include <gmock/gmock.h>

#include "components/tbSender/SenderLibrary.h"
#include "components/tbSender/SenderTransport.h"
#include "components/tbSender/ServerList.h"
#include "components/tbXML/XmlParser.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakePlatform.h"

namespace tb {
namespace {

using testing::ElementsAre;
using testing::Pair;

struct ServerSpec {
    const char* Address;
    const char* Weight = "10";
    const char* Active = "Y";
};

ElementPtr Service(std::initializer_list<ServerSpec> servers) {
    auto service = std::make_shared<Element>("ELEMENT");
    for (const ServerSpec& spec : servers) {
        auto server = std::make_shared<Element>("Server", spec.Address);
        server->SetAttributeValue("WEIGHT", spec.Weight);
        server->SetAttributeValue("ACTIVE", spec.Active);
        service->AddElement(server);
    }
    return service;
}

class SenderTest : public testing::Test {
protected:
    SenderTest() {
        m_Files.Folders = {"/data"};
        m_Random.Value = 0;
    }

    Text Order(const ElementPtr& service, double chance) {
        m_Random.Value = chance;
        return Join(DrawServers(service, m_Random), " ");
    }
    Text Post(const ElementPtr& service, const Text& body = "a=b") {
        return m_Sender->PostRequest(service, "page", body, m_Reply, "");
    }
    Text Download() { return m_Sender->DownloadFile(m_Two, "file", "", "/data/file"); }

    FakeHttp m_Http;
    FakeRandom m_Random;
    FakeFiles m_Files;
    bool m_Cancelled = false;
    tbSender::Clock::time_point m_Now;
    std::unique_ptr<tbSender> m_Sender = std::make_unique<tbSender>(
        tbSender::Parts{m_Http, m_Random, m_Files, [this] { return m_Cancelled; }, [this] { return m_Now; }});
    const ElementPtr m_Two = Service({{"http://one"}, {"http://two"}});
    Text m_Reply;
    std::map<Text, FakeHttp::Answer>& m_Answers = m_Http.Answers;
};

TEST_F(SenderTest, DrawsByWeight) {
    const ElementPtr weighted = Service({{"http://a", "50"}, {"http://b", "33.3"}, {"http://c", "16.7"}});
    EXPECT_EQ(Order(weighted, 0.49), "http://a http://b http://c");
    EXPECT_EQ(Order(weighted, 0.51), "http://b http://a http://c") << "of a and c, a has three quarters";
    EXPECT_EQ(Order(weighted, 0.9), "http://c http://b http://a");
    EXPECT_EQ(Order(m_Two, 0.5), "http://two http://one") << "below the half is the first one";
    const ElementPtr spares = Service({{"http://a", "0"}, {"http://b", "-5"}, {"http://c", "1"}, {"http://d", "x"}});
    EXPECT_EQ(Order(spares, 0), "http://c http://a http://b http://d");
    EXPECT_EQ(Order(spares, 0.999), "http://c http://d http://b http://a");
    EXPECT_EQ(Order(Service({{"http://a", "1e308"}, {"http://b", "1e308"}, {"http://c", "1e999"}}), 0.6),
              "http://b http://a http://c");
}

TEST_F(SenderTest, CountsOnlyUsableServers) {
    EXPECT_EQ(Order(nullptr, 0), "");
    EXPECT_EQ(Order(Service({{"http://a", "1", "y"}, {"http://b", "1", ""}, {"http://c", "1", " Y"}}), 0), "");
    for (const char* address :
         {"", "a.example", "ftp://a.example", "file:///etc", "http://", "http:///page", "http://user:word@a.example",
          "http://a.example/\r\nHost: b", "http://a.example/a b", "http://a.example?x=", "http://a.example/#x",
          "http://a\xe9.example", "http://a.example\x01", "http://a%0d%0a.example", "https:/a.example"}) {
        EXPECT_EQ(Order(Service({{address}}), 0), "") << Quoted(address);
    }
    EXPECT_EQ(Order(Service({{"\r\n HTTPS://aZ-09_.[:]:8765/Reference// "}}), 0), "HTTPS://aZ-09_.[:]:8765/Reference");
    EXPECT_EQ(Post(Service({})), "no usable server");
    EXPECT_TRUE(m_Http.Requests.empty());
}

TEST_F(SenderTest, JoinsWithOneSlash) {
    EXPECT_EQ(JoinAddress("http://a/Reference", "//page.aspx?x=%41&y"), "http://a/Reference/page.aspx?x=%41&y");
    EXPECT_EQ(JoinAddress("http://a", Text("a b\r\nHost: c#\xe9\0", 15)), "http://a/a%20b%0D%0AHost:%20c%23%E9%00");
}

TEST_F(SenderTest, SendsWhatWasSet) {
    m_Answers["POST http://one/page"] = {200, "the reply"};
    m_Sender->Key("A-1%\r\nX: \xe9");
    EXPECT_EQ(Post(m_Two) + m_Reply, "the reply");
    m_Sender->Key("");
    m_Sender->Timeout(-1);
    EXPECT_EQ(Post(m_Two, ""), "");
    ASSERT_EQ(m_Http.Requests.size(), 2U);
    EXPECT_THAT(m_Http.Requests[0].Headers, ElementsAre(Pair("X-Client-Key", "A-1%25%0D%0AX:%20%E9"),
                                                        Pair("Content-Type", "application/x-www-form-urlencoded")));
    EXPECT_EQ(m_Http.Requests[0].WholeMilliseconds, 600000);
    EXPECT_TRUE(m_Http.Requests[1].Headers.empty());
    EXPECT_EQ(m_Http.Requests[1].WaitMilliseconds, Sender::DefaultTimeout);
}

TEST_F(SenderTest, GoesOnToTheNextServer) {
    const ElementPtr four = Service({{"http://one"}, {"http://two:81"}, {"https://three/x"}, {"http://four"}});
    m_Answers["POST http://one/page"] = {500, "sorry"};
    m_Answers["POST http://two:81/page"] = {200, "half a re", "", "broke off"};
    m_Answers["POST https://three/x/page"] = {204, ""};
    EXPECT_EQ(Post(four) + m_Reply, "") << "nothing of the failed ones";
    EXPECT_THAT(m_Http.Take(),
                ElementsAre("POST http://one/page", "POST http://two:81/page", "POST https://three/x/page"));
    m_Answers["POST https://three/x/page"] = {302, ""};
    EXPECT_EQ(Post(four) + m_Reply, "one: status 500; two:81: broke off; three: status 302; four: refused");
    m_Sender->ReplyLimit(8);
    m_Answers["POST http://one/page"] = {200, "nine char"};
    m_Answers["POST http://two:81/page"] = {200, "8 chars."};
    EXPECT_EQ(Post(four) + m_Reply, "8 chars.") << "the first was too long";
}

TEST_F(SenderTest, AsksByGetWhereAnEmptyPostIsNotAllowed) {
    for (const std::int32_t status : {405, 501}) {
        m_Answers["POST http://one/page"] = {status, "", "", "too long"};
        m_Answers["GET http://one/page"] = {200, "file"};
        EXPECT_EQ(Post(m_Two, "") + m_Reply, "file");
        EXPECT_THAT(m_Http.Take(), ElementsAre("POST http://one/page", "GET http://one/page"));
    }
    m_Answers["GET http://one/page"] = {404, ""};
    EXPECT_EQ(Post(m_Two, ""), "one: status 404; two: refused") << "a refusal after a 501 is no 501";
    EXPECT_EQ(m_Http.Take().size(), 3U);
    EXPECT_EQ(Post(m_Two), "one: status 501; two: refused") << "a body cannot go by GET";
}

TEST_F(SenderTest, StoresTheOldOrTheNewFile) {
    m_Files.Contents["/data/file"] = "old";
    m_Answers["GET http://one/file"] = {404, "a page about it"};
    m_Answers["GET http://two/file"] = {200, "half of it", "", "broke off"};
    EXPECT_EQ(Download(), "one: status 404; two: broke off");
    EXPECT_THAT(m_Files.Contents, ElementsAre(Pair("/data/file", "old")));
    m_Files.FailAt(2);
    EXPECT_EQ(Download(), "one: status 404; two: broke off") << "a page about it is not even written";
    m_Files.FailNoMore();
    m_Answers["GET http://one/file"] = {200, "the new content"};
    m_Http.Take();
    for (int call = 1; call <= 6; ++call) {
        m_Files.FailAt(call);
        EXPECT_EQ(Download(), "61 Disk full") << call;
        m_Files.FailNoMore();
        EXPECT_EQ(m_Files.Contents["/data/file"], "old") << call;
    }
    EXPECT_THAT(m_Http.Take(), testing::Each("GET http://one/file")) << "the disk is full for all";
    EXPECT_EQ(Download(), "");
    EXPECT_THAT(m_Files.Contents, ElementsAre(Pair("/data/file", "the new content")));
}

TEST_F(SenderTest, EndsWithTheExitAndWithTheTime) {
    m_Http.Meanwhile = [&] { m_Cancelled = true; };
    m_Answers["POST http://two/page"] = {200, "reply"};
    EXPECT_EQ(Post(m_Two), "one: refused");
    EXPECT_EQ(Post(m_Two), "cancelled");
    EXPECT_EQ(m_Http.Take().size(), 1U);
    m_Cancelled = false;
    m_Http.Meanwhile = [&] { m_Now += std::chrono::minutes(4); };
    EXPECT_EQ(Post(Service({{"http://a"}, {"http://b"}, {"http://c"}, {"http://d"}})),
              "a: refused; b: refused; c: refused");
    EXPECT_EQ(m_Http.Requests.at(2).WholeMilliseconds, 120000) << "what the first two have left";
}

// --- The road of an operation across the border of tbSender.dll, both sides of it in one program.

// The seams that the component has opened.
struct Opened {
    Text UserAgent;
    FakeHttp* Http = nullptr;
    FakeFiles* Files = nullptr;
    int Open = 0;
};
Opened* s_Opened = nullptr;

struct CountedHttp : FakeHttp {
    CountedHttp() { ++s_Opened->Open; }
    ~CountedHttp() override { --s_Opened->Open; }
};

SenderSeams MakeSeams(const Text& userAgent) {
    auto http = std::make_unique<CountedHttp>();
    auto files = std::make_unique<FakeFiles>();
    files->Folders = {"/data"};
    *s_Opened = {userAgent, http.get(), files.get(), s_Opened->Open};
    return {std::move(http), std::make_unique<FakeRandom>(), std::move(files)};
}

const void* Entry(std::uint32_t version) { return OfferSenderFace<&MakeSeams>(version); }
const void* NewerEntry(std::uint32_t version) { return version == 99 ? Entry(1) : nullptr; }

class SenderLibraryTest : public testing::Test {
protected:
    SenderLibraryTest() { s_Opened = &m_Component; }

    Text Post(const Text& body = {}) { return m_Sender->PostRequest(m_Servers, "page", body, m_Reply, ""); }

    Opened m_Component;
    void* m_Entry = reinterpret_cast<void*>(&Entry);
    bool m_Cancelled = false;
    std::unique_ptr<SenderLibrary> m_Library = std::make_unique<SenderLibrary>(
        SenderLibrary::Parts{[this] { return m_Entry; }, "Agent/1", [this] { return m_Cancelled; }});
    std::unique_ptr<Sender> m_Sender = m_Library->MakeSender();
    ElementPtr m_Servers = ParseXml("<E N='&lt;&apos;'><Server ACTIVE='Y'>http://one</Server></E>");
    Text m_Reply = "old";
};

TEST_F(SenderLibraryTest, CarriesAllOfAnOperation) {
    EXPECT_TRUE(m_Sender->IsOnline());
    EXPECT_EQ(m_Component.UserAgent, "Agent/1");
    FakeHttp& http = *m_Component.Http;
    const Text bytes("\0<&'\xFF\r\n", 7);
    http.Answers = {{"POST http://one/page", {200, bytes}},
                    {"HEAD http://one/page", {404, "", "HTTP/1.1 404 Not Found\r\n"}},
                    {"HEAD http://one/file", {200, "", "HTTP/1.1 200 OK\r\nLast-Modified: x\r\n"}},
                    {"GET http://one/file", {200, "content"}}};
    m_Sender->Timeout(77);
    m_Sender->Key("me");
    m_Sender->ReplyLimit(1000);
    EXPECT_EQ(Post(bytes) + m_Reply, bytes);
    const HttpRequest request = http.Requests.at(0);
    EXPECT_EQ(request.Body, bytes);
    EXPECT_EQ(request.WaitMilliseconds, 77);
    EXPECT_EQ(m_Sender->Timeout(), 77);
    EXPECT_EQ(request.BodyLimit, 1000U);
    EXPECT_THAT(request.Headers, testing::Contains(Pair("X-Client-Key", "me")));
    ResponseHead head{"old"};
    m_Sender->GetHead(m_Servers, "page", "", head);
    EXPECT_EQ(head.Text, "") << "status 404";
    m_Sender->GetHead(m_Servers, "file", "", head);
    EXPECT_EQ(head.Text, "HTTP/1.1 200 OK\r\nLast-Modified: x\r\n");
    EXPECT_EQ(m_Sender->DownloadFile(m_Servers, "file", "", "/data/\xC5\xBE"), "");
    EXPECT_THAT(m_Component.Files->Contents, ElementsAre(Pair("/data/\xC5\xBE", "content")));
    http.IsThereNetwork = false;
    EXPECT_FALSE(m_Sender->IsOnline());
    EXPECT_EQ(m_Component.Open, 1) << "one transport for all";
}

TEST_F(SenderLibraryTest, GivesErrorsBackAsTextsAndWaitsForTheComponent) {
    m_Entry = nullptr;
    ResponseHead head{"old"};
    m_Sender->GetHead(m_Servers, "file", "", head);
    EXPECT_EQ(head.Text, "");
    EXPECT_TRUE(m_Sender->IsOnline());
    EXPECT_THAT(Post(), testing::HasSubstr("tbSender is missing"));
    m_Entry = reinterpret_cast<void*>(&NewerEntry);
    EXPECT_THAT(Post(), testing::HasSubstr("tbSender has another version"));
    m_Entry = reinterpret_cast<void*>(&Entry);
    m_Reply = "old";
    EXPECT_EQ(Post() + m_Reply, "one: refused");
    m_Component.Http->Answers["GET http://one/file"] = {200, "content"};
    m_Component.Files->FailAt(1);
    EXPECT_EQ(m_Sender->DownloadFile(m_Servers, "file", "", "/data/file"), "61 Disk full");
    m_Cancelled = true;
    EXPECT_EQ(Post(), "cancelled");
    m_Servers = std::make_shared<Element>("<");
    EXPECT_EQ(Post(), std::to_string(XmlErrorNumber) + " XML line 1: \"<\" is followed by no tag name");
    m_Servers = nullptr;
    EXPECT_EQ(Post(), "no usable server");
}

TEST_F(SenderLibraryTest, OperationsOutliveTheirSenderAndLibrary) {
    m_Sender->IsOnline();
    m_Component.Http->Answers["POST http://one/page"] = {200, "outer"};
    int exchanges = 0;
    m_Component.Http->Meanwhile = [&] {
        if (++exchanges > 1) return;
        Text inner;
        m_Library->MakeSender()->PostRequest(m_Servers, "inner", "", inner, "");
        m_Sender->Key("another");
        m_Sender.reset();
        m_Library.reset();
        EXPECT_EQ(m_Component.Open, 1);
    };
    EXPECT_EQ(Post(), "");
    EXPECT_EQ(m_Reply, "outer");
    EXPECT_EQ(exchanges, 2);
    EXPECT_EQ(m_Component.Open, 0);
}

}  // namespace
}  // namespace tb
