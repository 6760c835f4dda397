#pragma once
// A file a run writes, under a temporary name of its own beside the file it becomes, and
// given that name only when the run is done (after its commit): a run that fails, is rolled
// back or killed leaves the file before it whole. The temporary name carries the process and
// the workstation, so that two runs at once (two workstations on one folder, or two programs
// on one) never share it, and the next run for the same file removes what runs killed on this
// workstation left behind.
//
//   relatorios::ArquivoProvisorio arquivo(destino);   // strays of killed runs go
//   ... write the whole file at arquivo.caminho() ...
//   ... commit ...
//   if (!arquivo.coloca(&erro)) mensagem(erro);       // the file takes its name
#include <QString>

namespace relatorios {

class ArquivoProvisorio {
public:
    // `destino` as the operator named it: a link standing there is replaced, not followed.
    // The temporary file is created, empty, new (write it with text::AbreParaGravar).
    explicit ArquivoProvisorio(const QString& destino);
    ~ArquivoProvisorio();  // a file never placed goes
    ArquivoProvisorio(const ArquivoProvisorio&) = delete;
    ArquivoProvisorio& operator=(const ArquivoProvisorio&) = delete;

    // The temporary name to write.
    const QString& caminho() const { return m_caminho; }
    const QString& destino() const { return m_destino; }
    // Why the temporary file could not be made (naming the destination); empty when it was.
    const QString& erro() const { return m_erro; }
    // Flushed to the disk and renamed over the destination (a file there replaced at once,
    // its permissions kept), the folder flushed after; false with `erro` naming the
    // destination.
    bool coloca(QString* erro);
    // The temporary file goes; the destination stays as it was.
    void descarta();
    // A message about the temporary file, naming the destination instead.
    QString comDestino(QString mensagem) const;

private:
    QString m_destino;
    QString m_caminho;
    QString m_erro;
};

// Removes the temporary files of `destino` left by runs of this workstation that are no
// longer running (a run still running keeps its own).
void RemoveProvisoriosAbandonados(const QString& destino);

// Whether a file the operator names is written through a temporary name: anything but a
// device node or a pipe (written in place) or a folder (refused), a link included.
bool GravaPorProvisorio(const QString& destino);

} // namespace relatorios
