CREATE TABLE IF NOT EXISTS norva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado INTEGER PRIMARY KEY,
    lote                       TEXT,
    data_recepcao              DATE
);

-- One shipped box; numero_caixa is the number on its label.
CREATE TABLE IF NOT EXISTS norva_pcp.lote_entrada (
    id_lote_entrada     INTEGER PRIMARY KEY,
    sequencial_produto  INTEGER NOT NULL,
    id_item_pedido_lote INTEGER,
    id_rastreio_origem  INTEGER,
    id_pallet           INTEGER,
    data_validade       DATE,
    quantidade          REAL,
    peso                REAL,
    tara_total          REAL,
    numero_caixa        INTEGER
);
