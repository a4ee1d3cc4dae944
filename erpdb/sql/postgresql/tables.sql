-- The ERP database on PostgreSQL: the same schemas and tables as the SQLite files, with
-- the firm's types (a DATE holds a date and a time of day to the second).
CREATE SCHEMA IF NOT EXISTS norva;
CREATE SCHEMA IF NOT EXISTS norva_fis;
CREATE SCHEMA IF NOT EXISTS norva_fin;
CREATE SCHEMA IF NOT EXISTS norva_ven;
CREATE SCHEMA IF NOT EXISTS norva_mat;
CREATE SCHEMA IF NOT EXISTS norva_pcp;

CREATE TABLE IF NOT EXISTS norva.erp_config (
    name  text PRIMARY KEY,
    value text
);

CREATE TABLE IF NOT EXISTS norva.usuario_empresa (
    usuario        text   NOT NULL,
    codigo_empresa bigint NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE TABLE IF NOT EXISTS norva.erro_mensagem (
    padrao   text PRIMARY KEY,
    mensagem text NOT NULL
);

-- The role's password as a salted SHA-256 digest (hex); only the schema owner reads it.
CREATE TABLE IF NOT EXISTS norva.role_senha (
    role   text PRIMARY KEY,
    sal    text NOT NULL,
    digest text NOT NULL
);
REVOKE ALL ON norva.role_senha FROM PUBLIC;

-- The challenge each server process was last given for a role; answered at most once.
CREATE TABLE IF NOT EXISTS norva.role_desafio (
    pid     integer PRIMARY KEY,
    role    text NOT NULL,
    desafio text NOT NULL
);
REVOKE ALL ON norva.role_desafio FROM PUBLIC;

CREATE TABLE IF NOT EXISTS norva_fin.cliente (
    codigo_cliente bigint PRIMARY KEY,
    razao_social   text NOT NULL,
    cnpj           text,
    uf             text,
    cidade         text
);

CREATE TABLE IF NOT EXISTS norva_fis.empresa (
    codigo_empresa bigint PRIMARY KEY,
    razao_social   text NOT NULL,
    uf             text,
    cidade         text,
    cnpj           text,
    logotipo       bytea
);

CREATE TABLE IF NOT EXISTS norva_fis.inconsistencia_contabilizacao (
    codigo_empresa bigint,
    data           timestamp(0),
    chave          bigint,
    especie        text,
    documento      text,
    descricao_erro text
);

CREATE TABLE IF NOT EXISTS norva_mat.nota_saida (
    sequencial_nota_saida bigint PRIMARY KEY,
    codigo_empresa        bigint NOT NULL,
    nota_saida            bigint,
    serie                 text,
    data_emissao          timestamp(0),
    codigo_cliente        bigint,
    sequencial_pedido     bigint,
    sequencial_romaneio   bigint
);

CREATE TABLE IF NOT EXISTS norva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado bigint PRIMARY KEY,
    lote                       text,
    data_recepcao              timestamp(0)
);

CREATE TABLE IF NOT EXISTS norva_pcp.lote_entrada (
    id_lote_entrada     bigint PRIMARY KEY,
    sequencial_produto  bigint NOT NULL,
    id_item_pedido_lote bigint,
    id_rastreio_origem  bigint,
    id_pallet           bigint,
    data_validade       timestamp(0),
    quantidade          double precision,
    peso                double precision,
    tara_total          double precision,
    numero_caixa        bigint
);

CREATE TABLE IF NOT EXISTS norva_ven.produto (
    sequencial_produto           bigint PRIMARY KEY,
    codigo_produto               text NOT NULL,
    descricao                    text NOT NULL,
    codigo_anvisa                text,
    apuracao_quantidade_expedida bigint
);

CREATE TABLE IF NOT EXISTS norva_ven.romaneio (
    sequencial_romaneio bigint PRIMARY KEY,
    codigo_empresa      bigint NOT NULL,
    data_saida          timestamp(0),
    placa_veiculo       text
);

CREATE TABLE IF NOT EXISTS norva_ven.pedido (
    sequencial_pedido   bigint PRIMARY KEY,
    codigo_empresa      bigint NOT NULL,
    codigo_cliente      bigint,
    sequencial_romaneio bigint,
    data_pedido         timestamp(0)
);

CREATE TABLE IF NOT EXISTS norva_ven.item_pedido (
    sequencial_item_pedido bigint PRIMARY KEY,
    sequencial_pedido      bigint NOT NULL,
    sequencial_produto     bigint NOT NULL,
    quantidade             double precision,
    modo_embarque          text
);

CREATE TABLE IF NOT EXISTS norva_ven.item_pedido_lote (
    id_item_pedido_lote    bigint PRIMARY KEY,
    sequencial_item_pedido bigint NOT NULL
);

-- Rows of every database session, each seeing only its own through norva.norva_session.
CREATE TABLE IF NOT EXISTS norva.session_rows (
    sessao  text NOT NULL,
    name    text,
    c_value text,
    n_value numeric
);
CREATE INDEX IF NOT EXISTS session_rows_sessao ON norva.session_rows (sessao);

-- Accounting inconsistencies found by a session, waiting for grava_inconsistencia.
CREATE TABLE IF NOT EXISTS norva_fis.inconsistencia_pendente (
    sessao         text NOT NULL,
    codigo_empresa bigint,
    data           timestamp(0),
    chave          bigint,
    especie        text,
    documento      text,
    descricao_erro text
);
