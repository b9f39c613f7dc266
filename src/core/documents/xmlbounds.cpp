// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/xmlbounds.h"

namespace solvano {

// Between the source and the parser: it counts the bytes given since the
// parser last finished a token, and gives no more once they pass the bound.
// The parser asks for a few kilobytes at a time, only when it needs them to
// finish a token, so a piece of the bound's length still gets through
// whole, and a longer one stops within a few kilobytes of the bound.
class BoundedXmlReader::Gate : public QIODevice {
public:
    explicit Gate(QIODevice &source) : source_(source) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return closed_ ? 0 : source_.bytesAvailable() + QIODevice::bytesAvailable();
    }

    void tokenRead() { sinceToken_ = 0; }
    bool closed() const { return closed_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        if (closed_)
            return 0;
        if (sinceToken_ > kMaxXmlTokenBytes) {
            closed_ = true;
            return 0;
        }
        const qint64 count = source_.read(data, maxSize);
        if (count > 0)
            sinceToken_ += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &source_;
    qint64 sinceToken_ = 0;
    bool closed_ = false;
};

BoundedXmlReader::BoundedXmlReader(QIODevice &source)
    : gate_(std::make_unique<Gate>(source)), xml_(gate_.get()) {}

BoundedXmlReader::~BoundedXmlReader() = default;

void BoundedXmlReader::pass(const QString &what) {
    boundPassed_ = what;
}

QXmlStreamReader::TokenType BoundedXmlReader::readNext() {
    if (!boundPassed_.isEmpty())
        return QXmlStreamReader::Invalid;
    const QXmlStreamReader::TokenType type = xml_.readNext();
    if (gate_->closed()) {
        pass(QStringLiteral("has a tag, text or comment longer than %1 KB")
                 .arg(kMaxXmlTokenBytes / 1024));
        return QXmlStreamReader::Invalid;
    }
    gate_->tokenRead();
    switch (type) {
    case QXmlStreamReader::StartElement:
        if (++depth_ > kMaxXmlDepth) {
            pass(QStringLiteral("nests its elements more than %1 deep").arg(kMaxXmlDepth));
            return QXmlStreamReader::Invalid;
        }
        if (++elements_ > kMaxXmlElements) {
            pass(QStringLiteral("has more than %1 million elements")
                     .arg(kMaxXmlElements / 1'000'000));
            return QXmlStreamReader::Invalid;
        }
        break;
    case QXmlStreamReader::EndElement:
        --depth_;
        break;
    case QXmlStreamReader::DTD:
        if (!xml_.entityDeclarations().isEmpty() ||
            xml_.text().contains(QLatin1StringView("<!ENTITY"))) {
            pass(QStringLiteral("declares entities of its own, which no rates document does"));
            return QXmlStreamReader::Invalid;
        }
        break;
    default:
        break;
    }
    return type;
}

bool BoundedXmlReader::atEnd() const {
    return !boundPassed_.isEmpty() || xml_.atEnd();
}

} // namespace solvano
