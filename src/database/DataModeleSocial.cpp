// The eSocial code tables: code and description, created and filled by step 10 of the
// upgrade, keyed by the code.
#include "DataModelInterno.h"

namespace modelo::interno {

namespace {

Tabela codigos(const char* nome, int tamanhoCodigo, int tamanhoDescricao) {
    Montador m(nome, 10);
    if (tamanhoCodigo == 0) m.inteiro("Codigo"); else m.fixo("Codigo", tamanhoCodigo);
    m.fixo("Descricao", tamanhoDescricao);
    m.chave({"Codigo"});
    return m.pronta();
}

} // namespace

void tabelaseSocial(QList<Tabela>& out) {
    // The leave reasons stored as numbers; their description is required.
    Tabela motivos = codigos("dnvMotivoAfastamentoeSocial", 0, 330);
    motivos.colunas.last().notNull = true;
    out << motivos << codigos("dnvParteCorpoAtingida", 9, 400)
        << codigos("dnvAgenteCausadorAcidente", 9, 200)
        << codigos("dnvSituacaoGeradoraDoenca", 9, 1000)
        << codigos("dnvSituacaoGeradoraAcidente", 9, 100)
        << codigos("dnvNaturezaLesao", 9, 550) << codigos("dnvMotivosAfastamento", 2, 350)
        << codigos("dnvCodificacaoAcidenteTrabalho", 6, 450);
}

} // namespace modelo::interno
