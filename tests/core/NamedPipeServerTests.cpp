#include "core/pipe/NamedPipeServer.h"
#include "core/pipe/PipeCommandQueue.h"
#include "core/pipe/PipeLineDecoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qzo;
using namespace std::chrono_literals;

namespace {

// Collects the lines the server hands over, from the listener thread.
class RecordingHandler : public INamedMessageHandler
{
public:
    bool HandleMessage(const QString& message) override
    {
        std::lock_guard guard(m_lock);
        if (m_throwOn == message) {
            throw std::runtime_error("handler failed");
        }
        m_lines.push_back(message);
        m_changed.notify_all();
        return true;
    }

    // Waits until at least `count` lines arrived (or a second passed) and returns them.
    QStringList WaitForLines(int count)
    {
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, 10s, [&] { return m_lines.size() >= count; });
        return m_lines;
    }

    QStringList Lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }

    void ThrowOn(const QString& message)
    {
        std::lock_guard guard(m_lock);
        m_throwOn = message;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    QStringList m_lines;
    QString m_throwOn;
};

// Reports a chosen user for each connection in turn, then the process's own user.
class ScriptedCredentials : public IPeerCredentials
{
public:
    explicit ScriptedCredentials(std::vector<uid_t> peers) : m_peers(std::move(peers)) {}

    std::optional<uid_t> PeerUserId(int) const override
    {
        std::lock_guard guard(m_lock);
        if (m_next < m_peers.size()) {
            return m_peers[m_next++];
        }
        return OwnUserId();
    }
    uid_t OwnUserId() const override { return geteuid(); }

private:
    mutable std::mutex m_lock;
    mutable std::size_t m_next = 0;
    std::vector<uid_t> m_peers;
};

// A blocking client socket; -1 when nothing accepts the connection.
class Client
{
public:
    explicit Client(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toUtf8();
        std::memcpy(address.sun_path, bytes.constData(), bytes.size() + 1);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Client() { Close(); }

    bool Connected() const { return m_fd >= 0; }

    void Write(QByteArrayView bytes)
    {
        ASSERT_TRUE(TryWrite(bytes));
    }

    // A dropped client may find its connection closed already: no SIGPIPE, just false.
    bool TryWrite(QByteArrayView bytes)
    {
        const auto written = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(20ms);  // so that the server reads each write on its own
        return written == bytes.size();
    }

    // True once the server has closed the connection, waiting at most `limit`.
    bool WaitUntilClosedByServer(std::chrono::milliseconds limit)
    {
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(limit.count())) <= 0) {
            return false;
        }
        char byte = 0;
        return ::recv(m_fd, &byte, 1, 0) == 0;
    }

    void Close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd = -1;
};

// Connects once the server has (re)created its socket.
std::unique_ptr<Client> ConnectWithin(const QString& path, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto client = std::make_unique<Client>(path);
        if (client->Connected() || std::chrono::steady_clock::now() > end) {
            return client;
        }
        std::this_thread::sleep_for(5ms);
    }
}

class NamedPipeServerTest : public ::testing::Test
{
protected:
    NamedPipeServerOptions Options(std::vector<uid_t> foreignPeers = {})
    {
        NamedPipeServerOptions options;
        options.SocketFolder = m_folder.path();
        if (!foreignPeers.empty()) {
            options.Credentials = std::make_shared<ScriptedCredentials>(std::move(foreignPeers));
        }
        return options;
    }

    QTemporaryDir m_folder;
    RecordingHandler m_handler;
};

} // namespace

TEST(PipeLineDecoderTest, CutsTextIntoLinesAcrossReads)
{
    const struct
    {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
    } cases[] = {
        {"last line without terminator", {"--zoomin\n--zoomout"}, {"--zoomin", "--zoomout"}},
        {"line split over reads", {"--zo", "omin\n"}, {"--zoomin"}},
        {"CR LF is one terminator, also split", {"a\r", "\nb\r\n"}, {"a", "b"}},
        {"lone CR ends a line", {"a\rb"}, {"a", "b"}},
        {"empty lines are kept for the caller", {"\n\r\n\r"}, {"", "", ""}},
        {"UTF-8 byte-order mark dropped", {"\xEF\xBB\xBF--settings\n"}, {"--settings"}},
        {"mark split over reads", {"\xEF", "\xBB", "\xBF" "x"}, {"x"}},
        {"UTF-16 LE", {QByteArray("\xFF\xFE-\0-\0a\0\n\0", 10)}, {"--a"}},
        {"UTF-16 BE", {QByteArray("\xFE\xFF\0-\0-\0a\0\r", 10)}, {"--a"}},
        {"UTF-32 LE", {QByteArray("\xFF\xFE\0\0a\0\0\0\n\0\0\0", 12)}, {"a"}},
        {"UTF-32 BE", {QByteArray("\0\0\xFE\xFF\0\0\0a", 8)}, {"a"}},
        {"plain UTF-8", {"caf\xC3", "\xA9\n"}, {QString::fromUtf8("caf\xC3\xA9")}},
        {"invalid UTF-8", {"a\xFF" "b\n"}, {QStringLiteral("a\uFFFDb")}},
        {"unfinished character at the end", {"a\xC3"}, {QStringLiteral("a\uFFFD")}},
        {"a mark later in the stream is text", {"a\n\xEF\xBB\xBF" "b"}, {"a", QStringLiteral("\uFEFFb")}},
    };
    for (const auto& c : cases) {
        PipeLineDecoder decoder;
        QStringList lines;
        for (const QByteArray& chunk : c.chunks) {
            lines += decoder.Feed(chunk);
        }
        lines += decoder.Finish();
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(PipeLineDecoderTest, DeliversALineAsSoonAsItsTerminatorArrives)
{
    PipeLineDecoder decoder;
    EXPECT_EQ(decoder.Feed("--zoomin\r"), QStringList{"--zoomin"});
    EXPECT_EQ(decoder.Feed("\n--zoomout\n"), QStringList{"--zoomout"});
    EXPECT_TRUE(decoder.Finish().isEmpty());
}

TEST_F(NamedPipeServerTest, HandsEachNonBlankLineToTheHandlerInOrder)
{
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options());
    EXPECT_EQ(server.PipeName(), QStringLiteral("kx") + QString::number(QCoreApplication::applicationPid()));
    server.Start();

    auto client = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(client->Connected());
    client->Write("--zo");
    client->Write("omin\r");
    client->Write("\n   \n\t\n\n");
    client->Write("  --zoomin \r--source https://example.org/a b\r\n--zoomout");
    client->Close();

    const QStringList expected{"--zoomin", "  --zoomin ", "--source https://example.org/a b", "--zoomout"};
    EXPECT_EQ(m_handler.WaitForLines(4), expected);

    // The next client is served as well, also after one that wrote nothing.
    Client(server.SocketPath()).Close();
    auto next = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(next->Connected());
    next->Write("--settings\n");
    EXPECT_EQ(m_handler.WaitForLines(5).last(), QStringLiteral("--settings"));
}

TEST_F(NamedPipeServerTest, TheSocketIsOpenToTheUserAlone)
{
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options());
    server.Start();
    ASSERT_TRUE(ConnectWithin(server.SocketPath())->Connected());

    struct stat info{};
    ASSERT_EQ(::stat(server.SocketPath().toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_FALSE(QFileInfo::exists(QDir(m_folder.path()).filePath(QStringLiteral("kx"))));
}

TEST_F(NamedPipeServerTest, ClientsOfAnotherUserAreDroppedUnread)
{
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options({geteuid() + 1}));
    server.Start();

    auto stranger = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(stranger->Connected());
    stranger->TryWrite("--zoomin\n");
    stranger->Close();

    auto owner = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(owner->Connected());
    owner->Write("--zoomout\n");
    owner->Close();
    EXPECT_EQ(m_handler.WaitForLines(1), QStringList{"--zoomout"});
}

// Clients are served side by side: a client that keeps its connection and writes a line now and
// then never holds back another client's command, and a client of another user connected meanwhile
// is still dropped unread.
TEST_F(NamedPipeServerTest, ASlowClientNeverHoldsBackAnotherClientsCommand)
{
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options({geteuid(), geteuid() + 1}));
    server.Start();

    auto slow = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(slow->Connected());
    slow->Write("--zoomin\n");
    ASSERT_EQ(m_handler.WaitForLines(1).size(), 1);
    // One line every 800 ms for about six seconds, each well within the silence limit.
    std::thread slowWriter([&] {
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(800ms);
            slow->TryWrite("--zoomin\n");
        }
        slow->Close();
    });

    auto stranger = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(stranger->Connected());
    stranger->TryWrite("--settings\n");

    Client quick(server.SocketPath());
    ASSERT_TRUE(quick.Connected());
    const auto sent = std::chrono::steady_clock::now();
    quick.Write("--zoomout\n");
    quick.Close();
    const auto handled = [&] { return m_handler.Lines().contains(QStringLiteral("--zoomout")); };
    EXPECT_TRUE(QTest::qWaitFor(handled, 20000));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    RecordProperty("QuickCommandWaitedMs", static_cast<int>(waited.count()));
    std::cout << "the quick client's command was handled after " << waited.count() << " ms\n";
    EXPECT_LT(waited, 1s);

    slowWriter.join();
    const QStringList lines = m_handler.WaitForLines(10);
    EXPECT_EQ(lines.count(QStringLiteral("--zoomin")), 9) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("--settings"))) << "the other user's line was read";
}

// The clients served at once are bounded: one more makes the longest connected one go, so a new
// client is always served.
TEST_F(NamedPipeServerTest, BeyondItsClientsTheLongestConnectedOneMakesRoom)
{
    NamedPipeServerOptions options = Options();
    options.MaxClients = 2;
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, options);
    server.Start();

    auto first = ConnectWithin(server.SocketPath());
    first->Write("--zoomin\n");
    ASSERT_EQ(m_handler.WaitForLines(1).size(), 1);
    Client second(server.SocketPath());
    second.Write("--zoomout\n");
    ASSERT_EQ(m_handler.WaitForLines(2).size(), 2);
    Client third(server.SocketPath());
    third.Write("--settings\n");
    EXPECT_EQ(m_handler.WaitForLines(3), (QStringList{"--zoomin", "--zoomout", "--settings"}));
    EXPECT_TRUE(first->WaitUntilClosedByServer(2s));
    EXPECT_FALSE(second.WaitUntilClosedByServer(100ms));
}

// A client that connects and stops in the middle of a line (or never writes) is dropped once it
// has completed no line for the silence limit; its unfinished line is never delivered, and other
// clients are served meanwhile.
TEST_F(NamedPipeServerTest, DropsAClientThatCompletesNoLineWithinFiveSeconds)
{
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options());
    server.Start();

    auto silent = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(silent->Connected());
    const auto connected = std::chrono::steady_clock::now();
    silent->Write("--zoom");
    Client second(server.SocketPath());
    ASSERT_TRUE(second.Connected());
    second.Write("--zoomout\n");
    second.Close();
    EXPECT_EQ(m_handler.WaitForLines(1), QStringList{"--zoomout"});
    EXPECT_LT(std::chrono::steady_clock::now() - connected, 1s);

    EXPECT_TRUE(silent->WaitUntilClosedByServer(8s));
    const auto dropped = std::chrono::steady_clock::now() - connected;
    EXPECT_GE(dropped, 4500ms);
    EXPECT_LT(dropped, 6500ms);
    // The silent client's half line never arrives, also when it ends later.
    silent->TryWrite("in\n");
    silent->Close();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_handler.Lines(), QStringList{"--zoomout"});
}

TEST_F(NamedPipeServerTest, AFailingHandlerEndsTheListenerForGood)
{
    m_handler.ThrowOn(QStringLiteral("--boom"));
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options());
    server.Start();

    auto client = ConnectWithin(server.SocketPath());
    client->Write("--boom\n--zoomin\n");
    client->Close();
    std::this_thread::sleep_for(100ms);

    server.Start();
    EXPECT_FALSE(ConnectWithin(server.SocketPath(), 200ms)->Connected());
    EXPECT_TRUE(m_handler.Lines().isEmpty());
}

TEST_F(NamedPipeServerTest, ConstructorChecksItsArgumentsInOrder)
{
    const auto messageOf = [](auto&& construct) -> std::string {
        try {
            construct();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf([] { NamedPipeServer(QString(), nullptr); }), "pipeNameString");
    EXPECT_EQ(messageOf([&] { NamedPipeServer(QString(), &m_handler); }), "pipeNameString");
    EXPECT_EQ(messageOf([] { NamedPipeServer(QStringLiteral("kx"), nullptr); }), "messageHandlerInstance");
}

TEST_F(NamedPipeServerTest, RefusesAFolderOthersCanEnter)
{
    ASSERT_EQ(::chmod(m_folder.path().toUtf8().constData(), 0755), 0);
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, Options());
    server.Start();
    EXPECT_FALSE(ConnectWithin(server.SocketPath(), 200ms)->Connected());
}

TEST(PipeLineDecoderTest, ALineLongerThanTheLimitEndsTheDecoding)
{
    PipeLineDecoder decoder(8);
    EXPECT_EQ(decoder.Feed("12345678\nabc"), QStringList{"12345678"});
    EXPECT_FALSE(decoder.IsOverflowed());
    EXPECT_TRUE(decoder.Feed("defghi").isEmpty());
    EXPECT_TRUE(decoder.IsOverflowed());
    // Nothing of the overlong line, nor anything after it, comes out.
    EXPECT_TRUE(decoder.Feed("\n--zoomin\n").isEmpty());
    EXPECT_TRUE(decoder.Finish().isEmpty());
}

TEST(PipeCommandQueueTest, KeepsOneCopyOfARepeatedLineAndRefusesBeyondItsBound)
{
    PipeCommandQueue queue(5);
    using Outcome = PipeCommandQueue::PushOutcome;
    EXPECT_EQ(queue.Push("--zoomin"), Outcome::QueuedWakeReader);
    EXPECT_EQ(queue.Push("--zoomin"), Outcome::Queued);
    EXPECT_EQ(queue.Push("--zoomin"), Outcome::Queued);
    EXPECT_EQ(queue.Push("--zoomout"), Outcome::Queued);
    EXPECT_EQ(queue.Push("--zoomin"), Outcome::Queued);
    EXPECT_EQ(queue.WaitingLines(), 5);
    EXPECT_EQ(queue.StoredLines(), 3);
    EXPECT_EQ(queue.Push("--zoomin"), Outcome::Refused);
    EXPECT_EQ(queue.WaitingLines(), 5);

    QStringList taken;
    while (const std::optional<QString> line = queue.TakeNext())
        taken.append(*line);
    EXPECT_EQ(taken, (QStringList{"--zoomin", "--zoomin", "--zoomin", "--zoomout", "--zoomin"}));
    EXPECT_EQ(queue.StoredLines(), 0);
    // The reader found nothing and sleeps: the next line wakes it, once.
    EXPECT_EQ(queue.Push("--settings"), Outcome::QueuedWakeReader);
    EXPECT_EQ(queue.Push("--settings"), Outcome::Queued);
}

namespace {

// A handler that only queues, as the window does, and never runs anything: whatever a client
// sends stays waiting.
class QueueingHandler : public INamedMessageHandler
{
public:
    bool HandleMessage(const QString& message) override
    {
        return Queue.Push(message) != PipeCommandQueue::PushOutcome::Refused;
    }
    PipeCommandQueue Queue{100};
};

// Collects the warnings of the pipe's log category, from any thread.
class PipeWarnings
{
public:
    PipeWarnings() { s_current = this; m_previous = qInstallMessageHandler(&PipeWarnings::Record); }
    ~PipeWarnings() { qInstallMessageHandler(m_previous); s_current = nullptr; }
    QStringList Messages()
    {
        std::lock_guard guard(m_lock);
        return m_messages;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "qzo.core.pipe") == 0) {
            std::lock_guard guard(s_current->m_lock);
            s_current->m_messages.append(message);
        }
    }

    static inline PipeWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    std::mutex m_lock;
    QStringList m_messages;
};

// Writes until everything is sent or the server has closed the connection; the bytes sent.
qsizetype WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const auto written = ::send(fd, bytes.constData() + sent, std::min<qsizetype>(bytes.size() - sent, 65536),
                                    MSG_NOSIGNAL);
        if (written <= 0) {
            break;
        }
        sent += written;
    }
    return sent;
}

// A connected socket descriptor once the server's socket is there; -1 after five seconds.
int RawConnect(const QString& path)
{
    const auto end = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toUtf8();
        std::memcpy(address.sun_path, bytes.constData(), bytes.size() + 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() > end) {
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace

// A client that floods the pipe faster than its lines are run is dropped once the bound of lines
// waiting is reached; the waiting lines stay within the bound (a repeated line kept once), the drop
// is logged once, and the next client is served once the queue has room again.
TEST_F(NamedPipeServerTest, AFloodingClientIsDroppedOnceItsWaitingLinesReachTheBound)
{
    const struct
    {
        const char* name;
        QByteArray lines;  // repeated 100,000 times: 200,000 lines
        qsizetype stored;
    } cases[] = {
        {"one command repeated", "--zoomin\n--zoomin\n", 1},
        {"two commands in turn", "--zoomin\n--zoomout\n", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        NamedPipeServerOptions options;
        options.SocketFolder = folder.path();
        QueueingHandler handler;
        PipeWarnings warnings;
        NamedPipeServer server(QStringLiteral("kx"), &handler, options);
        server.Start();

        const int flood = RawConnect(server.SocketPath());
        ASSERT_GE(flood, 0);
        const QByteArray bytes = c.lines.repeated(100000);
        EXPECT_LT(WriteAll(flood, bytes), bytes.size());
        ::close(flood);
        EXPECT_EQ(handler.Queue.WaitingLines(), 100);
        EXPECT_EQ(handler.Queue.StoredLines(), c.stored);
        EXPECT_EQ(warnings.Messages().size(), 1) << warnings.Messages().join(u'|').toStdString();

        while (handler.Queue.TakeNext()) {
        }
        auto next = ConnectWithin(server.SocketPath());
        ASSERT_TRUE(next->Connected());
        next->Write("--settings\n");
        next->Close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return handler.Queue.WaitingLines() == 1; }, 5000));
        EXPECT_EQ(handler.Queue.TakeNext(), QStringLiteral("--settings"));
    }
}

// A client whose line never ends is dropped once the line outgrows the limit, long before the
// silence limit; the next client is served.
TEST_F(NamedPipeServerTest, AClientWhoseLineOutgrowsTheLimitIsDropped)
{
    NamedPipeServerOptions options = Options();
    options.MaxLineLength = 1000;
    options.SilenceLimit = std::chrono::minutes(10);
    PipeWarnings warnings;
    NamedPipeServer server(QStringLiteral("kx"), &m_handler, options);
    server.Start();

    const int endless = RawConnect(server.SocketPath());
    ASSERT_GE(endless, 0);
    const QByteArray bytes = QByteArray("--zoomin\n") + QByteArray(1 << 20, 'x');
    EXPECT_LT(WriteAll(endless, bytes), bytes.size());
    ::close(endless);

    auto next = ConnectWithin(server.SocketPath());
    ASSERT_TRUE(next->Connected());
    next->Write("--zoomout\n");
    next->Close();
    EXPECT_EQ(m_handler.WaitForLines(2), (QStringList{"--zoomin", "--zoomout"}));
    EXPECT_EQ(warnings.Messages().size(), 1);
}
