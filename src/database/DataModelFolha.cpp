// Payroll tables that the console's one-off transfer of remuneration items uses.
#include "DataModelInterno.h"

namespace modelo::interno {

namespace {

using R = Referencia;

// Remuneration items loaded from outside, read only; the names are those of the eSocial
// remuneration event.
Tabela recuperaDados() {
    Montador m("RecuperaDados");
    m.texto("ideDmDev", 30).texto("nrInsc", 14).texto("codRubr", 30);
    m.texto("vrRubr", 20).texto("qtdRubr", 20);
    return m.pronta();
}

Tabela movAcumuladoIndividual() {
    Montador m("dnvMovAcumuladoIndividual");
    m.inteiro("CodigoEmpresa").inteiro("CodigoIndividual").fixo("Data_Base", 6);
    m.inteiro("CodigoEvento").numerico("Referencia").numerico("Valor").fixo("Alterado", 1);
    m.numerico("Fator").numerico("ValorUnitario");
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoIndividual", R::Empregado);
    return m.pronta();
}

// Opened empty by the transfer; only their company column is used.
Tabela soEmpresa(const char* nome) {
    Montador m(nome);
    m.inteiro("CodigoEmpresa");
    m.refere("CodigoEmpresa", R::Empresa);
    return m.pronta();
}

} // namespace

void tabelasFolha(QList<Tabela>& out) {
    out << recuperaDados() << movAcumuladoIndividual();
    for (const char* nome : {"dnvMovimentoRescisao", "dnvMovAcumuladoAdiantamento",
                             "dnvResAcumuladoAdiantamento", "dnvMovimentoFerias",
                             "dnvResultadoAcumulado", "dnvMovimentoAcumulado",
                             "dnvMovimento13Salario"})
        out << soEmpresa(nome);
}

} // namespace modelo::interno
