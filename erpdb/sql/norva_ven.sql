-- apuracao_quantidade_expedida = 1: a box counts its quantity as volumes.
CREATE TABLE IF NOT EXISTS norva_ven.produto (
    sequencial_produto           INTEGER PRIMARY KEY,
    codigo_produto               TEXT NOT NULL,
    descricao                    TEXT NOT NULL,
    codigo_anvisa                TEXT,
    apuracao_quantidade_expedida INTEGER
);

CREATE TABLE IF NOT EXISTS norva_ven.romaneio (
    sequencial_romaneio INTEGER PRIMARY KEY,
    codigo_empresa      INTEGER NOT NULL,
    data_saida          DATE,
    placa_veiculo       TEXT
);

CREATE TABLE IF NOT EXISTS norva_ven.pedido (
    sequencial_pedido   INTEGER PRIMARY KEY,
    codigo_empresa      INTEGER NOT NULL,
    codigo_cliente      INTEGER,
    sequencial_romaneio INTEGER,
    data_pedido         DATE
);

-- modo_embarque 'L': shipped in traced boxes.
CREATE TABLE IF NOT EXISTS norva_ven.item_pedido (
    sequencial_item_pedido INTEGER PRIMARY KEY,
    sequencial_pedido      INTEGER NOT NULL,
    sequencial_produto     INTEGER NOT NULL,
    quantidade             REAL,
    modo_embarque          TEXT
);

CREATE TABLE IF NOT EXISTS norva_ven.item_pedido_lote (
    id_item_pedido_lote    INTEGER PRIMARY KEY,
    sequencial_item_pedido INTEGER NOT NULL
);
