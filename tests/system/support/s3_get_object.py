#!/usr/bin/python3
"""Reads one object from S3-compatible object storage with boto3, as an independent S3 client.

Region us-east-1, path-style addressing, Signature V4. Writes the object's bytes to OUT_FILE and
prints its content type; exits 1 with the service's error code when it cannot be read.
"""

import argparse
import sys

import boto3
import botocore.config
import botocore.exceptions


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("endpoint_url", "access_key_id", "secret_key", "bucket", "key", "out_file"):
        parser.add_argument(name)
    options = parser.parse_args(arguments)
    client = boto3.client(
        "s3",
        endpoint_url=options.endpoint_url,
        aws_access_key_id=options.access_key_id,
        aws_secret_access_key=options.secret_key,
        config=botocore.config.Config(
            region_name="us-east-1",
            signature_version="s3v4",
            s3={"addressing_style": "path"},
            retries={"max_attempts": 1},
        ),
    )
    try:
        reply = client.get_object(Bucket=options.bucket, Key=options.key)
    except botocore.exceptions.ClientError as error:
        print(error.response.get("Error", {}).get("Code", "Unknown"))
        return 1
    with open(options.out_file, "wb") as out:
        out.write(reply["Body"].read())
    print(reply.get("ContentType", ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
