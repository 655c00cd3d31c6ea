#include "webview/PageMessageChannel.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace qzo {

namespace {

// Queues messages posted before the channel is connected and flushes them in order.
// Only text is passed on; any other value becomes the empty text, as a host reading
// the message as a string would see it.
constexpr const char* ShimSource = R"JS(
(function () {
  'use strict';
  if (window.__qzoHostChannelInstalled) { return; }
  window.__qzoHostChannelInstalled = true;
  var pending = [];
  var host = null;
  function send(text) {
    if (host) { host.postMessage(text); } else { pending.push(text); }
  }
  var chromeObject = window.chrome;
  if (!chromeObject || (typeof chromeObject !== 'object' && typeof chromeObject !== 'function')) {
    chromeObject = {};
    try { window.chrome = chromeObject; } catch (e) { }
  }
  var webview = chromeObject.webview || {};
  webview.postMessage = function (message) {
    send(typeof message === 'string' ? message : '');
  };
  try { chromeObject.webview = webview; } catch (e) { }
  var connecting = false;
  function connect() {
    if (connecting || typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') {
      return connecting;
    }
    connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.qzoHost || null;
      if (!host) { return; }
      var queued = pending;
      pending = [];
      for (var i = 0; i < queued.length; i++) { host.postMessage(queued[i]); }
    });
    return true;
  }
  if (!connect()) {
    document.addEventListener('DOMContentLoaded', connect, { once: true });
    window.addEventListener('load', connect, { once: true });
  }
})();
)JS";

QString ReadWebChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

PageMessageChannel::PageMessageChannel(QObject* parent)
    : QObject(parent)
{
}

void PageMessageChannel::AttachTo(QWebEnginePage* page)
{
    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(PublishedName), this);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
}

QWebEngineScript PageMessageChannel::BootstrapScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("qzo-host-channel"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(ReadWebChannelLibrary() + QString::fromUtf8(ShimSource));
    return script;
}

void PageMessageChannel::postMessage(const QString& message)
{
    Q_EMIT MessageReceived(message);
}

} // namespace qzo
