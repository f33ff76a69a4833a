"""The same parse, partition by partition, on a Dask cluster of two worker
processes, against the single-process result; and the settings, which
each worker process holds on its own."""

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
