// Start-up benchmark: the time from process start until the first page has finished loading,
// and the resident memory after it, for the browser opening a local page beside a bare web
// view program opening the same page, in the same run. The page reports its load event to
// this program's own HTTP server on 127.0.0.1, so both are measured the same way.
//
// Usage: qzo_bench_startup <qzolexora> <qzo_bench_bare_webview> [rounds]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample
{
    // Holds -1 when the page did not report its load in time.
    double Milliseconds = 0;
    double ResidentMegabytes = 0;
};

// Resident memory of a process and all its descendants (the web engine runs helpers).
double ResidentMegabytes(qint64 root)
{
    QList<qint64> pids{root};
    // The list grows while it is walked, so descendants of any depth are reached; the index stays
    // valid when an append moves the storage. Root 10 with children 11 and 12 gives 10, 11, 12,
    // then their children.
    for (int i = 0; i < pids.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pids[i]));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray& pid : children.readAll().split(' ')) {
                // The ids are separated by spaces, and a trailing space leaves an empty piece that
                // would otherwise read as process 0.
                if (!pid.trimmed().isEmpty())
                    pids.append(pid.trimmed().toLongLong());
            }
        }
    }
    double kilobytes = 0;
    for (const qint64 pid : pids) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        // A process that has ended meanwhile adds nothing.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The line looks like "VmRSS: 2048 kB": the label's six characters are cut off and the
            // first word of the rest is the number. Memory shared between processes is counted in
            // each of them.
            if (line.startsWith("VmRSS:"))
                kilobytes += line.mid(6).trimmed().split(' ').first().toDouble();
        }
    }
    return kilobytes / 1024.0;
}

// Works on the caller's event loop without a thread of its own, so it answers only while Measure
// handles events. The load flag stays set until Reset.
class BeaconServer
{
public:
    BeaconServer()
    {
        // Without a port given, the system picks a free one, which PageUrl reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so all are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (request.contains("GET /loaded"))
                        m_loaded = true;
                    // Other paths, the load report among them, get an empty answer with status
                    // 200.
                    const QByteArray body = request.contains("GET /page") ? Page() : QByteArray();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending answer has been written.
                    socket->disconnectFromHost();
                });
                // The socket is deleted later, since it is still sending this signal.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString PageUrl() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(m_server.serverPort()); }
    bool Loaded() const { return m_loaded; }
    void Reset() { m_loaded = false; }

private:
    // The script reports from the load event, so the measured time includes loading the whole
    // page. The relative address leads back to the same server, and a failed report is ignored.
    static QByteArray Page()
    {
        QByteArray paragraphs;
        for (int i = 0; i < 200; ++i)
            paragraphs += "<p>Reading is easier when the page is calm, the letters are clear and the lines are short.</p>";
        return "<!DOCTYPE html><html><head><title>Bench</title></head><body><h1>Start-up</h1>" + paragraphs
            + "<script>addEventListener('load',function(){fetch('/loaded').catch(function(){});});</script></body></html>";
    }

    QTcpServer m_server;
    bool m_loaded = false;
};

// Runs one program from start to end and returns its sample. Both programs and all rounds share
// the same home folder, so later runs find what earlier ones left there.
Sample Measure(BeaconServer& beacon, const QString& program, const QStringList& arguments, const QString& home)
{
    // Cleared before the start, or the report of the previous run would end this one at once.
    beacon.Reset();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program's own output is dropped so that it doesn't mix with the results; its errors
    // still show.
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // Started before the process, so creating it counts as well.
    timer.start();
    process.start(program, arguments);
    // Handling events here also drives the beacon server. The loop ends with the report or after
    // 60 seconds.
    while (!beacon.Loaded() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Sample sample;
    sample.Milliseconds = beacon.Loaded() ? double(timer.nsecsElapsed()) / 1e6 : -1;
    QThread::msleep(300); // let the first paint settle before reading memory
    // Read before the process is told to end, while its helpers are still there to be counted.
    sample.ResidentMegabytes = ResidentMegabytes(process.processId());
    process.terminate();
    // The program gets five seconds to close by itself before it is killed; waiting keeps it from
    // overlapping with the next run.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return sample;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 10, 20, 30, 40 gives 30.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <qzolexora> <qzo_bench_bare_webview> [rounds]\n", argv[0]);
        return 2;
    }
    const QString browser = QString::fromLocal8Bit(argv[1]);
    const QString bare = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;
    BeaconServer beacon;
    QTemporaryDir home;

    std::vector<double> browserTimes, bareTimes, browserMemory, bareMemory;
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order so that warm caches favour neither.
        const Sample a = Measure(beacon, bare, {beacon.PageUrl()}, home.path());
        const Sample b = Measure(beacon, browser, {QStringLiteral("--source"), beacon.PageUrl()}, home.path());
        bareTimes.push_back(a.Milliseconds);
        bareMemory.push_back(a.ResidentMegabytes);
        browserTimes.push_back(b.Milliseconds);
        browserMemory.push_back(b.ResidentMegabytes);
        std::printf("round %d: bare %.0f ms %.0f MB, qzolexora %.0f ms %.0f MB\n", round + 1, a.Milliseconds,
            a.ResidentMegabytes, b.Milliseconds, b.ResidentMegabytes);
    }
    // The medians damp single slow rounds. A bare median of 400 ms and a browser median of 600 ms
    // give a ratio of 1.50; a bare value of zero or below gives 0 instead of a division.
    const double bareMs = Median(bareTimes), browserMs = Median(browserTimes);
    const double bareMb = Median(bareMemory), browserMb = Median(browserMemory);
    std::printf("median start-up to first load: bare %.0f ms, qzolexora %.0f ms, ratio %.2f\n", bareMs, browserMs,
        bareMs > 0 ? browserMs / bareMs : 0.0);
    std::printf("median resident memory after it: bare %.0f MB, qzolexora %.0f MB, ratio %.2f\n", bareMb, browserMb,
        bareMb > 0 ? browserMb / bareMb : 0.0);
    return 0;
}
