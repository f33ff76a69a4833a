"""The same parse, partition by partition, on a Dask cluster of two worker
processes, against the single-process result: with format=, which needs
nothing of the workers, and with the shared settings, which each worker
process holds on its own."""

import numpy as np
import pandas as pd
import pytest

import temprix
from conftest import need
from test_vector import TEXTS


@pytest.fixture(scope="module")
def client():
    need("dask.dataframe")
    distributed = need("distributed")
    cluster = distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1,
                                       host="127.0.0.1", dashboard_address=None,
                                       scheduler_port=0, silence_logs=40)
    client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


def frame(n):
    texts = (TEXTS * (n // len(TEXTS) + 1))[:n]
    return pd.DataFrame({"text": texts}, index=np.arange(n) * 3)


def cluster_parse(ddf, strict=False):
    return ddf["text"].map_partitions(temprix.parse, strict=strict,
                                      meta=("text", "int32")).compute()


def test_distributed_equals_single_process(client):
    import dask.dataframe as dd

    df = frame(300_000)
    ddf = dd.from_pandas(df, npartitions=8)
    assert len(client.scheduler_info()["workers"]) == 2
    pids = set(client.run(lambda: __import__("os").getpid()).values())
    assert len(pids) == 2
    for strict in (False, True):
        local = temprix.parse(df["text"], strict=strict)
        distributed = cluster_parse(ddf, strict)
        assert (local != 0).sum() > 5_000      # a real mix of dates and no dates
        pd.testing.assert_series_equal(distributed, local)


def test_a_per_call_format_needs_no_worker_settings(client):
    import dask.dataframe as dd

    df = pd.DataFrame({"born": ["25.12.1993", "29.02.2000", "31.02.1993", None] * 5000})
    ddf = dd.from_pandas(df, npartitions=4)
    temprix.set_short_date("yyyy-MM-dd", None)     # this process only; the workers differ
    try:
        days = ddf["born"].map_partitions(temprix.parse, format="dd.MM.yyyy",
                                          meta=("born", "int32")).compute()
        coerced = ddf["born"].map_partitions(temprix.parse, format="dd.MM.yyyy", errors="coerce",
                                             meta=("born", "Int32")).compute()
        dates = ddf["born"].map_partitions(temprix.to_datetime, format="dd.MM.yyyy",
                                           errors="coerce", meta=("born", "datetime64[ns]")).compute()
    finally:
        temprix.clear_profile()
    assert client.run(temprix.todate, 150186) == {w: "12/25/93" for w in client.run(lambda: 0)}
    pd.testing.assert_series_equal(days, temprix.parse(df["born"], "dd.MM.yyyy"))
    pd.testing.assert_series_equal(coerced, temprix.parse(df["born"], "dd.MM.yyyy", errors="coerce"))
    pd.testing.assert_series_equal(dates, pd.to_datetime(df["born"], format="%d.%m.%Y",
                                                         errors="coerce"))
    assert days[:4].tolist() == [150186, 152443, 0, 0]


def test_settings_must_be_set_in_every_worker(client):
    import dask.dataframe as dd
    from temprix.cluster import SettingsPlugin

    df = pd.DataFrame({"text": ["25.12.1993", "29.02.2000", "12/25/93"] * 2000})
    ddf = dd.from_pandas(df, npartitions=4)
    temprix.set_short_date("dd.MM.yyyy", ".")        # this process only
    local = temprix.parse(df["text"])
    assert list(local[:3]) == [150186, 152443, 0]
    try:
        # The workers still read the default MM/dd/yy.
        assert list(cluster_parse(ddf)[:3]) == [0, 0, 150186]

        client.run(temprix.set_short_date, "dd.MM.yyyy", ".")
        pd.testing.assert_series_equal(cluster_parse(ddf), local)

        client.run(temprix.clear_profile)
        assert list(cluster_parse(ddf)[:3]) == [0, 0, 150186]

        client.register_worker_plugin(SettingsPlugin(short_date="dd.MM.yyyy", separator="."))
        pd.testing.assert_series_equal(cluster_parse(ddf), local)
    finally:
        client.run(temprix.clear_profile)
