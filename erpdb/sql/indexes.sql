-- The report walks invoices of a period, then order, items, item lots and boxes.
CREATE INDEX IF NOT EXISTS norva_mat.nota_saida_emissao ON nota_saida (data_emissao, codigo_empresa);
CREATE INDEX IF NOT EXISTS norva_mat.nota_saida_pedido ON nota_saida (sequencial_pedido);
CREATE INDEX IF NOT EXISTS norva_mat.nota_saida_numero ON nota_saida (nota_saida);
CREATE INDEX IF NOT EXISTS norva_mat.nota_saida_cliente ON nota_saida (codigo_cliente, data_emissao);
CREATE INDEX IF NOT EXISTS norva_mat.nota_saida_romaneio ON nota_saida (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS norva_ven.pedido_empresa ON pedido (codigo_empresa, sequencial_romaneio);
CREATE INDEX IF NOT EXISTS norva_ven.pedido_romaneio ON pedido (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS norva_ven.item_pedido_pedido ON item_pedido (sequencial_pedido);
CREATE INDEX IF NOT EXISTS norva_ven.item_pedido_lote_item ON item_pedido_lote (sequencial_item_pedido);
CREATE INDEX IF NOT EXISTS norva_ven.produto_codigo ON produto (codigo_produto);
CREATE INDEX IF NOT EXISTS norva_pcp.lote_entrada_item_lote ON lote_entrada (id_item_pedido_lote);
CREATE INDEX IF NOT EXISTS norva_pcp.lote_entrada_caixa ON lote_entrada (numero_caixa);
