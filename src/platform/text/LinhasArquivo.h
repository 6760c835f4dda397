#pragma once
// The lines of a text file, read whole or from a device in pieces: LF, CR LF or a lone CR ends
// a line, the last line may have none, and a UTF-8 byte-order mark at the file's start (what an
// editor adds) is no part of its first line. Each line is handed over as soon as it is
// complete, without its line end, so that a big file is never held whole.
#include <QByteArrayView>
#include <QtGlobal>
#include <functional>

class QIODevice;

namespace text {

using DestinoLinha = std::function<void(QByteArrayView linha)>;

// Every line of a whole file's bytes.
void LeLinhas(QByteArrayView dados, const DestinoLinha& destino);

// Every line of the device from where it stands (the file's start) to its end, read in pieces
// of `pedaco` bytes (a line longer than a piece is put together); `lidos` follows the bytes read.
// False when the device could not be read (its errorString says why): the lines before it
// were handed over.
inline constexpr qsizetype kPedacoLinhas = 1 << 20;
bool LeLinhas(QIODevice& origem, const DestinoLinha& destino, qsizetype pedaco = kPedacoLinhas,
              const std::function<void(qint64 lidos)>& lidos = {});

} // namespace text
