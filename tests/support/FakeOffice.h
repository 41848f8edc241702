#pragma once

#include "TestEnvironment.h"

#include <QFile>
#include <QString>

// A stand-in for LibreOffice's "soffice": it records its arguments (one a line) in
// argumentsFile, runs the extra shell lines, and then writes "<outdir>/<name of the last argument
// without its extension>.pdf" as a copy of pdf (a small text beginning "%PDF" when none is given).
// The extra lines can make it fail ("exit 1") or hang ("exec sleep 30").
namespace TestEnv {
inline QString fakeOffice(
    const QString& relativePath, const QString& argumentsFile, const QString& pdf = {}, const QString& extra = {})
{
    const QString write = pdf.isEmpty() ? QStringLiteral("printf '%%PDF-1.4 stand-in\\n' > \"$out/$base.pdf\"")
                                        : QStringLiteral("cp '%1' \"$out/$base.pdf\"").arg(pdf);
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\n' \"$@\" > '%1'\n"
                                          "%2\n"
                                          "out=''; prev=''; last=''\n"
                                          "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; "
                                          "prev=\"$a\"; last=\"$a\"; done\n"
                                          "base=$(basename \"$last\"); base=\"${base%.*}\"\n"
                                          "%3\n")
                               .arg(argumentsFile, extra, write);
    const QString path = writeFile(relativePath, script.toUtf8());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace TestEnv
